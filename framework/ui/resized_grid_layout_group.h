#pragma once

#include <optional>

#include "engine/ui/layout_group.h"

namespace Corvane::UI {

// A grid whose cells stretch to fill its width (fixed column count) or its height (fixed row count), keeping the
// authored cell's aspect; with a flexible constraint the cells keep their size.
class ResizedGridLayoutGroup : public engine::GridLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override;

  private:
    void ResizeCells();

    std::optional<engine::Vector2> authoredCell;  // the cell size before the first resize
};

}  // namespace Corvane::UI

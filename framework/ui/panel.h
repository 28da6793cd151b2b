#pragma once

#include "engine/ui/graphic.h"

namespace Corvane::UI {

// An invisible user-interface element that still takes pointer hits (a click catcher over a region): it draws no
// geometry, and a colour change makes nothing to rebuild.
class Panel : public engine::Graphic {
  public:
    void SetColor(const engine::Color& value) override { graphicColor = value; }

  protected:
    void OnPopulateMesh(engine::VertexHelper& helper) override { helper.Clear(); }
};

}  // namespace Corvane::UI

#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Corvane::UI {

// A bar that shows a ratio as a share of its parent's size: along the width when the bar is pivoted on its left
// or right edge, else along the height when pivoted on its top or bottom edge; a centred bar does not change.
class Gauge : public engine::Component {
  public:
    float ratio = 0;                         // 0 to 1
    engine::Ref<engine::RectTransform> bar;  // authored, optional
    engine::Ref<engine::Text> label;         // authored, optional

    void SetRatio(float r);
    float GetRatio() const { return ratio; }
    void SetLabel(const std::string& text);
    // Forgets the bar's parent, so the next ratio measures the parent it has then.
    void UpdateParent() { parentRect.Reset(); }

    bool IsBehaviour() const override { return false; }

  private:
    engine::Ref<engine::RectTransform> parentRect;
};

}  // namespace Corvane::UI

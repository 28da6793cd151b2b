#include "framework/ui/gauge.h"

#include <algorithm>

#include "framework/ui/ui_extensions.h"

namespace Corvane::UI {

void Gauge::SetRatio(float r) {
    ratio = std::clamp(r, 0.0f, 1.0f);
    engine::RectTransform* b = bar.Get();
    if (!b) {
        return;
    }
    if (!parentRect) {
        parentRect = engine::AsRect(b->parent());
    }
    const engine::Vector2 size = parentRect ? parentRect->rect().size() : engine::Vector2(0);
    using UIExtensions::HorizontalEdge;
    using UIExtensions::VerticalEdge;
    const HorizontalEdge h = UIExtensions::GetHorizontalPivot(*b);
    if (h == HorizontalEdge::Left || h == HorizontalEdge::Right) {
        UIExtensions::SetDeltaWidth(*b, size.x * ratio);
        return;
    }
    const VerticalEdge v = UIExtensions::GetVerticalPivot(*b);
    if (v == VerticalEdge::Top || v == VerticalEdge::Bottom) {
        UIExtensions::SetDeltaHeight(*b, size.y * ratio);
    }
}

void Gauge::SetLabel(const std::string& text) {
    if (engine::Text* l = label.Get()) {
        l->SetText(text);
    }
}

}  // namespace Corvane::UI

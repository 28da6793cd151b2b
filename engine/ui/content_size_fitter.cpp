#include "engine/ui/content_size_fitter.h"

#include "engine/render/component_registry.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ContentSizeFitter::~ContentSizeFitter() {
    ComponentRegistry<ContentSizeFitter>::Remove(this);
}

void ContentSizeFitter::OnEnable() {
    ComponentRegistry<ContentSizeFitter>::Add(this);
    LayoutRebuilder::MarkDirty();
}

void ContentSizeFitter::OnDisable() {
    ComponentRegistry<ContentSizeFitter>::Remove(this);
    LayoutRebuilder::MarkDirty();
}

void ContentSizeFitter::SetHorizontalFit(FitMode value) {
    fit[0] = value;
    LayoutRebuilder::MarkDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode value) {
    fit[1] = value;
    LayoutRebuilder::MarkDirty();
}

void ContentSizeFitter::Fit(int axis) {
    auto* r = AsRect(&transform());
    if (!r || fit[axis] == FitMode::Unconstrained) {
        return;
    }
    const float size =
        fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*r, axis) : LayoutUtility::GetPreferredSize(*r, axis);
    r->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine

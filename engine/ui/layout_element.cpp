#include "engine/ui/layout_element.h"

#include "engine/ui/layout_rebuilder.h"

namespace engine {

void LayoutElement::OnEnable() {
    LayoutRebuilder::MarkDirty();
}
void LayoutElement::OnDisable() {
    LayoutRebuilder::MarkDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
    ignore = value;
    LayoutRebuilder::MarkDirty();
}

void LayoutElement::Set(int index, float value) {
    values[index] = value;
    LayoutRebuilder::MarkDirty();
}

void LayoutElement::SetLayoutPriority(int v) {
    priority = v;
    LayoutRebuilder::MarkDirty();
}

}  // namespace engine

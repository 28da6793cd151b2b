#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace engine::LayoutUtility {
namespace {

template <typename Read>
float Property(const RectTransform& rect, Read read, float fallback) {
    float best = fallback;
    int bestPriority = -1000000;
    for (const auto& c : rect.gameObject().Components()) {
        Component* component = c.get();
        if (component->IsDestroying() || !component->enabled()) {
            continue;
        }
        auto* element = dynamic_cast<ILayoutElement*>(component);
        if (!element) {
            continue;
        }
        float value = read(*element);
        if (value < 0) {
            continue;
        }
        int priority = element->layoutPriority();
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best;
}

}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = axis == 0 ? Property(
                                      rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                                : Property(
                                      rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    return std::max(preferred, GetMinSize(rect, axis));
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

bool TakesPart(const RectTransform& rect) {
    const GameObject& object = rect.gameObject();
    if (!object.activeSelf() || object.IsDestroying()) {
        return false;
    }
    ILayoutIgnorer* ignorer = rect.parts().ignorer;
    if (!ignorer) {
        return true;
    }
    auto* component = dynamic_cast<Component*>(ignorer);
    return !(component && component->enabled() && !component->IsDestroying() && ignorer->ignoreLayout());
}

}  // namespace engine::LayoutUtility

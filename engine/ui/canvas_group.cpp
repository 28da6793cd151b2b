#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
CanvasGroup* GroupOf(const Transform& t) {
    if (const auto* r = AsRect(&t)) {
        return r->parts().group;
    }
    return t.gameObject().GetComponent<CanvasGroup>();
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Transform& transform) {
    for (const Transform* t = &transform; t; t = t->parent()) {
        if (const CanvasGroup* g = GroupOf(*t); g && g->enabled() && !g->IsDestroying()) {
            if (!g->interactable) {
                return false;
            }
            if (g->ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const Transform& transform) {
    for (const Transform* t = &transform; t; t = t->parent()) {
        if (const CanvasGroup* g = GroupOf(*t); g && g->enabled() && !g->IsDestroying()) {
            if (!g->blocksRaycasts) {
                return false;
            }
            if (g->ignoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

}  // namespace engine

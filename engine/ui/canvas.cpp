#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/component_registry.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

Canvas::~Canvas() {
    ComponentRegistry<Canvas>::Remove(this);
}

void Canvas::OnEnable() {
    ComponentRegistry<Canvas>::Add(this);
    UISystem::Instance();  // the interface is drawn once there is a canvas
}

void Canvas::OnDisable() {
    ComponentRegistry<Canvas>::Remove(this);
}

RectTransform* Canvas::rectTransform() const {
    return AsRect(&transform());
}

namespace {
Canvas* ParentCanvas(const Canvas& c) {
    for (Transform* t = c.transform().parent(); t; t = t->parent()) {
        Canvas* found = nullptr;
        if (auto* r = AsRect(t)) {
            found = r->parts().canvas;
        } else {
            found = t->gameObject().GetComponent<Canvas>();
        }
        if (found && found->enabled() && !found->IsDestroying()) {
            return found;
        }
    }
    return nullptr;
}
}  // namespace

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(*c)) {
        c = p;
    }
    return const_cast<Canvas*>(c);
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        Canvas* p = ParentCanvas(*c);
        if (!p) {
            break;
        }
        c = p;
    }
    return const_cast<Canvas*>(c);
}

RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera) {
        return RenderMode::ScreenSpaceOverlay;
    }
    return root->renderMode;
}

void Canvas::ForceUpdateCanvases() {
    if (Scene* scene = Scene::Current()) {
        UISystem::Instance().UpdateCanvases(*scene);
    }
}

}  // namespace engine

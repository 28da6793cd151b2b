#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {
enum State { Normal, Highlighted, Pressed, Selected, Disabled };
}

void Selectable::Awake() {
    ApplyState();
}

void Selectable::OnDisable() {
    pressed = false;
    pointerInside = false;
    appliedState = -1;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) {
        g->CrossFadeColor(Color::White(), 0, true, true);
    }
}

void Selectable::LateUpdate() {
    ApplyState();
}

void Selectable::SetInteractable(bool value) {
    isInteractable = value;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return isInteractable && CanvasGroup::AllowsInteraction(transform());
}

void Selectable::ApplyState() {
    int state = !IsInteractable() ? Disabled
                : IsPressed()     ? Pressed
                : pointerInside   ? Highlighted
                : selectedNow     ? Selected
                                  : Normal;
    if (state == appliedState) {
        return;
    }
    appliedState = state;
    if (!targetGraphic && !graphicLooked) {
        // Derived controls may not call this class's wake-up; find the graphic on first use.
        graphicLooked = true;
        targetGraphic = GetComponent<Graphic>();
    }
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) {
        return;
    }
    Color tint;
    switch (state) {
        case Normal:
            tint = colors.normalColor;
            break;
        case Highlighted:
            tint = colors.highlightedColor;
            break;
        case Pressed:
            tint = colors.pressedColor;
            break;
        case Selected:
            tint = colors.selectedColor;
            break;
        default:
            tint = colors.disabledColor;
            break;
    }
    g->CrossFadeColor(tint * colors.colorMultiplier, 0, true, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    ApplyState();
}

void Selectable::OnSelect(BaseEventData&) {
    selectedNow = true;
    ApplyState();
}

void Selectable::OnDeselect(BaseEventData&) {
    selectedNow = false;
    ApplyState();
}

}  // namespace engine

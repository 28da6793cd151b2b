#include "framework/ui/long_press_button.h"

#include "engine/time/time.h"

namespace Corvane::UI {

void LongPressButton::OnPointerDown(engine::PointerEventData&) {
    isPressed = true;
    pressedTime = 0;
}

void LongPressButton::OnPointerUp(engine::PointerEventData&) {
    isPressed = false;
}

void LongPressButton::Update() {
    if (!isPressed) {
        return;
    }
    pressedTime += engine::Time::DeltaTime();
    if (pressedTime >= kHoldSeconds) {
        isPressed = false;
        onLongPress.Invoke();
    }
}

}  // namespace Corvane::UI

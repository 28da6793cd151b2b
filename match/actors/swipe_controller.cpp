/*
 * Adds each frame's movement of the primary touch to the steering direction, so a finger held
 * still leaves the direction as it was.
 */
#include "match/actors/swipe_controller.h"

#include "engine/input/input.h"

namespace {

constexpr int kPrimaryTouch = 0;

}  // namespace

void SwipeController::Update() {
    using engine::Input;
    if (IsLocked()) {
        return;
    }
    if (Input::GetMouseButtonDown(kPrimaryTouch)) {
        prevPos = currentPos = Input::MousePosition();
    }
    if (Input::GetMouseButton(kPrimaryTouch)) {
        prevPos = currentPos;
        currentPos = Input::MousePosition();
    }
    if (Input::GetMouseButtonUp(kPrimaryTouch)) {
        // With both positions equal the drag below is zero, so nothing is added back after Reset.
        prevPos = currentPos;
        Reset();
    }
    const engine::Vector2 drag = currentPos - prevPos;
    SetDirection(Direction() + engine::Vector3(drag.x * sensitivity, 0, drag.y * sensitivity));
}

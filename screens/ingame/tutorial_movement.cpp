/*
 * Advances a phase by a fixed step per update and derives the finger's position from it.
 */
#include "screens/ingame/tutorial_movement.h"

#include <cmath>
#include <numbers>

void TutorialMovement::Update() {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    t += animationSpeed;
    if (t > kTurn)
        t -= kTurn;
    if (engine::Transform* finger = Finger.Get()) {
        // Multiplying the sine by its absolute value squares it but keeps its sign: at a phase of
        // pi/6, x is 0.25 of width.
        finger->SetLocalPosition({std::sin(t) * std::abs(std::sin(t)) * width, std::sin(2 * t) * height, 0});
    }
}

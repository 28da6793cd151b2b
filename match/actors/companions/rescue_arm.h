#pragma once

#include "engine/core/position_constraint.h"
#include "engine/core/transform.h"

// The crane arm that lifts the human back onto the arena after a fall rescued by a spare life: it comes down over
// the body, grips it with its two claws for the flight, and lets go and rises away when the flight ends. Its parent
// follows the human through playerConstraint; the arm itself moves in its parent's space.
class RescueArm final : public engine::Component {
  public:
    // Authored.
    engine::Ref<engine::PositionConstraint> playerConstraint;
    engine::Ref<engine::Transform> arm1;  // the claws, opening about their z axes
    engine::Ref<engine::Transform> arm2;
    float openAngle = 40;    // degrees, each claw from closed
    float handleAngle = 20;  // degrees, each claw while gripping

    // Heights above the followed body (local, metres): where the arm appears, where it grips, where it leaves to.
    static constexpr float kAppearHeight = 10;
    static constexpr float kGripHeight = 2;
    static constexpr float kLeaveHeight = 15;
    static constexpr float kDescentSeconds = 0.1f;
    static constexpr float kLeaveSeconds = 1;

    // Shows the arm high above the body and lowers it to grip.
    void Rescue();
    // Lets go and rises out of sight.
    void Bye();

    void Start() override;

  private:
    void SetClaws(float angle);

    bool used = false;  // shown before it started: it must not hide itself then
};

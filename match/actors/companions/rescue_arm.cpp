/*
 * Runs the rescue arm's two moves as tweens: Rescue shows it, ties it to the player and lowers it
 * with open claws that close on arrival, and Bye unties it, opens the claws and hides it once it
 * has risen. Both begin by ending the tween under way.
 */
#include "match/actors/companions/rescue_arm.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"

namespace tween = engine::tween;

void RescueArm::Start() {
    if (!used) {
        gameObject().SetActive(false);
    }
}

void RescueArm::SetClaws(float angle) {
    if (engine::Transform* claw = arm1.Get()) {
        claw->SetLocalEulerAngles({0, 0, angle});
    }
    if (engine::Transform* claw = arm2.Get()) {
        claw->SetLocalEulerAngles({0, 0, -angle});
    }
}

void RescueArm::Rescue() {
    used = true;
    tween::Kill(transform());  // a leave still under way must not hide the arm it now shows
    gameObject().SetActive(true);
    if (engine::PositionConstraint* follow = playerConstraint.Get()) {
        follow->constraintActive = true;
        follow->Apply();
    }
    SetClaws(openAngle);
    transform().SetLocalPosition(engine::math::kUp * kAppearHeight);
    tween::LocalMoveY(transform(), kGripHeight, kDescentSeconds).OnComplete([this] { SetClaws(handleAngle); });
}

void RescueArm::Bye() {
    // A descent still running would otherwise close the claws to handleAngle when it ends, after
    // they are opened here.
    tween::Kill(transform());
    if (engine::PositionConstraint* follow = playerConstraint.Get()) {
        follow->constraintActive = false;
    }
    SetClaws(openAngle);
    tween::LocalMoveY(transform(), kLeaveHeight, kLeaveSeconds).SetEase(engine::Ease::InCubic).OnComplete([this] {
        gameObject().SetActive(false);
    });
}

/*
 * Stops one ball per shield part and then destroys the part. Until Init has named the protected
 * character, or when a ball has no owner, the ownership test cannot match and the ball is stopped
 * like an enemy's.
 */
#include "match/items/shield_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball.h"

void ShieldEffect::Init(BallHolderController& ballholder) {
    ballHolderController = &ballholder;
}

void ShieldEffect::OnTriggerEnter(engine::Collider& other) {
    if (used || !other.gameObject().CompareTag(SnowBall::Tag)) {
        return;
    }
    SnowBall* ball = other.GetComponent<SnowBall>();
    if (!ball) {
        return;
    }
    const BallHolderController* owner = ball->owner();
    const BallHolderController* protectedOne = ballHolderController.Get();
    if (owner && protectedOne && &owner->gameObject() == &protectedOne->gameObject()) {
        return;
    }
    used = true;
    ball->Crash(true);
    engine::Destroy(&gameObject());
}

#include "match/ai/ai_controller_attack_player.h"

#include "engine/random/random.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball.h"
#include "match/ai/ai_input_wrapper.h"
#include "match/flow/setting_manager.h"
#include "match/progress/score_manager.h"

namespace {

using engine::Random;
using engine::Vector3;
namespace math = engine::math;

// A ball smaller than a size drawn from this range counts as small: no shot, and flight from a close human.
constexpr float kSmallBallMin = 1.5f, kSmallBallMax = 2.5f;
// Decision intervals, seconds: with a small ball (and after a shooting thought), and while charging.
constexpr float kIntervalMin = 1, kIntervalMax = 2.5f;
constexpr float kChargeIntervalMin = 0.1f, kChargeIntervalMax = 0.7f;

Vector3 Horizontal(Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace

void AIControllerAttackPlayer::UpdateAiStatus() {
    BallHolderController* body = character.Get();
    AIInputWrapper* wrapper = input.Get();
    SnowBall* ball = body ? body->heldBall.Get() : nullptr;
    const Vector3* human = HumanPosition();
    if (!ball || !wrapper || !human) {
        AIControllerRandomWalk::UpdateAiStatus();
        return;
    }
    if (ball->Size() < Random::Range(kSmallBallMin, kSmallBallMax)) {
        UpdateIntervalTime = Random::Range(kIntervalMin, kIntervalMax);
        if (math::Distance(*human, Position()) < FleeDistance) {
            StopHoming();
            const Vector3 jitter{Random::Range(-FleeJitter, FleeJitter), 0, Random::Range(-FleeJitter, FleeJitter)};
            wrapper->SetDirection(Position() - *human + jitter);
        } else {
            AIControllerRandomWalk::UpdateAiStatus();
        }
        return;
    }
    UpdateIntervalTime = Random::Range(kChargeIntervalMin, kChargeIntervalMax);
    StopHoming();  // charging with a big ball is not a homing place's walk
    wrapper->SetDirection(math::Normalized(Horizontal(*human - Position())));
}

void AIControllerAttackPlayer::ThoughtShooting() {
    BallHolderController* body = character.Get();
    SnowBall* ball = body ? body->heldBall.Get() : nullptr;
    if (!ball || ball->Size() < Random::Range(kSmallBallMin, kSmallBallMax)) return;
    const Vector3* human = HumanPosition();
    if (!human) return;
    const bool easy =
        ScoreManager::Instance().currentPlayTime() < EasyAimSeconds && SettingManager::Instance().EnableSontakuAI();
    const float threshold = easy ? EasyAimThreshold : AimThreshold;
    if (glm::dot(math::Normalized(*human - Position()), body->transform().forward()) > threshold) {
        body->Shoot();
    }
    UpdateIntervalTime = Random::Range(kIntervalMin, kIntervalMax);
}

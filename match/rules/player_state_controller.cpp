/*
 * Carries the human's character through a match by subscribing to the match states on wake-up and
 * acting on the body found then. The body is kinematic from wake-up until a countdown starts and
 * again once the Back state ends, so physics moves it only in between. Growth reserved beforehand
 * waits in two fields until the countdown hands it over. The same body's events drive vibration
 * and the knock-out effect, and the listener ids kept for them are what OnDestroy needs to detach.
 */
#include "match/rules/player_state_controller.h"

#include <cmath>

#include "engine/log/format.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/model.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/presentation/pool_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"

namespace {

using S = StateManager;
using engine::Vector3;
namespace math = engine::math;
using Corvane::Vibration::VibrationManager;

void Vibrate(PlayerStateController::VibrationType type) { VibrationManager::Instance().Vibrate(type); }

}  // namespace

// Both comparisons are strict and the higher one comes first: a length of exactly 3000 is medium,
// exactly 1500 is light.
PlayerStateController::VibrationType PlayerStateController::ImpactFor(const Vector3& force) {
    const float strength = math::Magnitude(force);
    if (strength > HeavyImpactForce) return VibrationType::ImpactHeavy;
    if (strength > MediumImpactForce) return VibrationType::ImpactMedium;
    return VibrationType::ImpactLight;
}

BallHolderController* PlayerStateController::Player() const { return player.Get(); }
Model* PlayerStateController::SkinModel() const { return skinModel.Get(); }

void PlayerStateController::AwakeValidly() {
    // Looked up first because SetKinematic and the listeners below work through it. Without a body
    // the state subscriptions still exist, and their handlers do nothing.
    player = GetComponent<BallHolderController>();
    SetKinematic(true);  // outside a match the character does not move under physics
    S::Matching.OnStart().Subscribe([this] { OnMatchingStart(); }).AddTo(subscriptions);
    S::CountDown.OnStart().Subscribe([this] { OnCountDownStart(); }).AddTo(subscriptions);
    // Subscribed at wake-up, so the human is stepped before the bots.
    S::Game.OnPhysicsStep()
        .Subscribe([this] {
            if (BallHolderController* body = player.Get()) body->PhysicsStep();
        })
        .AddTo(subscriptions);
    S::Back.OnEnd().Subscribe([this] { OnBackEnd(); }).AddTo(subscriptions);
    BallHolderController* body = player.Get();
    if (!body) return;
    jumpingListener = body->OnJumping.AddListener([](Vector3 force) { Vibrate(ImpactFor(force)); });
    hitPlayerListener = body->OnHitSnowballToPlayer.AddListener([] { Vibrate(VibrationType::ImpactHeavy); });
    hitBallListener = body->OnHitSnowballToSnowball.AddListener([] { Vibrate(VibrationType::ImpactLight); });
    deadListener = body->OnDead.AddListener([] { Vibrate(VibrationType::NotificationFailure); });
    killListener = body->OnKillPlayer.AddListener(
        [this](int, BallHolderController& enemy) { SpawnKnockoutEffect(enemy); });
}

void PlayerStateController::OnDestroy() {
    // Released before the body is looked at, so the state subscriptions end even when the body is
    // gone.
    subscriptions.Dispose();
    BallHolderController* body = player.Get();
    if (!body) return;
    body->OnJumping.RemoveListener(jumpingListener);
    body->OnHitSnowballToPlayer.RemoveListener(hitPlayerListener);
    body->OnHitSnowballToSnowball.RemoveListener(hitBallListener);
    body->OnDead.RemoveListener(deadListener);
    body->OnKillPlayer.RemoveListener(killListener);
}

void PlayerStateController::SetKinematic(bool value) {
    BallHolderController* body = player.Get();
    if (!body) return;
    if (auto* rigid = body->GetComponent<engine::Rigidbody>()) rigid->isKinematic = value;
}

void PlayerStateController::OnMatchingStart() {
    BallHolderController* body = player.Get();
    if (!body) return;
    body->Rank = ScoreManager::Instance().Rank();
    // A name that is already set is kept, so a generated one lasts into later matches. The + 1
    // lets 999 itself be drawn.
    if (body->PlayerName.empty()) {
        body->PlayerName =
            engine::Format(DefaultNameFormat, engine::Random::Range(DefaultNameMin, DefaultNameMax + 1));
    }
}

// The heading is measured from the z axis, hence x before z in atan2: a spawn point at (10, 0, 0)
// gives -90 degrees. Without a spawn point the body goes to the world origin.
void PlayerStateController::OnCountDownStart() {
    BallHolderController* body = player.Get();
    if (!body) return;
    GameRuleController& rules = GameRuleController::Instance();
    engine::Transform* spawn = rules.SpawnPointForPlayer();
    const Vector3 at = spawn ? spawn->position() : Vector3(0);
    // Facing the world origin, the middle of the arena.
    const float heading = std::atan2(-at.x, -at.z) * math::kRad2Deg;
    body->transform().SetParent(&rules.transform());
    SetKinematic(false);
    body->initAttitude(at, math::AngleAxis(heading, math::kUp));
    // Growth has to follow initAttitude, whose reset would undo it. Zeroing the reserve limits it
    // to one countdown; the seconds can stay, as they are read only together with a positive
    // growth.
    if (reservedGrowth > 0) {
        body->Grow(reservedGrowth, true);
        body->startInvincibleSpan(reservedInvincibleSeconds);
        reservedGrowth = 0;
    }
    body->SetSnowBall();
    // Both variants get the same base value, so they do not differ for the human, while the two
    // blow power rates come from the settings.
    body->MoveSensitivityWhenPlayerLose = body->MoveSensitivity;
    body->MoveSensitivityWhenPlayerWin = body->MoveSensitivity;
    const SettingManager& settings = SettingManager::Instance();
    body->BlowPowerRateWhenPlayerLose = settings.PlayersBlowPowerRateWhenPlayerLose();
    body->BlowPowerRateWhenPlayerWin = settings.PlayersBlowPowerRateWhenPlayerWin();
}

// A second reservation replaces the first instead of adding to it, and a sizeCount of 0 or less
// gives nothing at the countdown.
void PlayerStateController::ReserveGrowthForCountDown(float sizeCount, float invincibleSeconds) {
    reservedGrowth = sizeCount;
    reservedInvincibleSeconds = invincibleSeconds;
}

void PlayerStateController::OnBackEnd() {
    // Growth that no countdown collected is dropped here, so it cannot turn up in a later match.
    reservedGrowth = 0;
    if (BallHolderController* body = player.Get()) body->initAttitude();
    SetKinematic(true);
}

void PlayerStateController::ChangeSkin(Model& newModel) {
    // Passing the current model again must not destroy it; it is then merely registered once more.
    if (Model* old = skinModel.Get(); old && old != &newModel) engine::Destroy(&old->gameObject());
    skinModel = &newModel;
    if (BallHolderController* body = player.Get()) newModel.RegisterController(*body);
}

void PlayerStateController::SpawnKnockoutEffect(BallHolderController& enemy) {
    BallHolderController* body = player.Get();
    if (!body || !SettingManager::Instance().EnableKnockoutEffect()) return;
    PoolManager& pools = PoolManager::Instance();
    if (!pools.knockOutEffectPool) return;
    ParticleForPool& effect = pools.knockOutEffectPool->Rent();
    const Vector3 at = enemy.transform().position();
    const Vector3 look = body->transform().position() - at;
    effect.transform().SetPosition(at);
    // With both characters on the same spot there is no direction to look in, so the rented effect
    // keeps the rotation it has.
    if (math::Magnitude(look) > 0) effect.transform().SetRotation(math::LookRotation(look, math::kUp));
    effect.Play(KnockoutEffectSeconds, pools.knockOutEffectPool.get());
}

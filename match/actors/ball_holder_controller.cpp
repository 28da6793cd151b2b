#include "match/actors/ball_holder_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layer_mask.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "match/actors/companions/rescue_arm.h"
#include "match/actors/snow_ball.h"
#include "match/arena/field_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/presentation/pool_manager.h"
#include "match/presentation/sound_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/player_state_controller.h"
#include "screens/ingame/in_game_ui.h"
#include "services/ads/ad_controller.h"

namespace {

using engine::Vector3;
namespace math = engine::math;
namespace tween = engine::tween;
using S = StateManager;

// Speed factor without a ball, and the bonus a small ball leaves: 1 + kBallSpeedBonus / (size + kBallSpeedBonus).
constexpr float kSpeedWithoutBall = 2.0f;
constexpr float kBallSpeedBonus = 0.2f;
// Bots under the level layout: slower at low human ranks, full speed from rank 30 on.
constexpr int kBotSlowRank = 10;
constexpr float kBotSlowFactor = 0.5f;
constexpr float kBotFactorPerRank = 0.025f;
// Body size effects: per unit of scale above 1, the step grows by this share and the ball grows this much faster.
constexpr float kStepPerScale = 0.2f;
constexpr float kBallGrowthPerScale = 0.5f;
// The ground check: a ray this far above the feet, this long, straight down.
constexpr float kGroundRayLift = 0.1f;
constexpr float kGroundRayLength = 0.2f;
// Hits by balls smaller than this share of the body's scale are shrugged off.
constexpr float kIgnoredBallShare = 0.4f;
constexpr float kBlowEffectSeconds = 1.6f;
// Delays before a new ball after a hit, a shot or a loss, seconds.
constexpr float kBallAfterHitDelay = 1.5f;
constexpr float kBallAfterShotDelay = 0.5f;
constexpr float kBallAfterLossDelay = 0.5f;
constexpr float kBallAfterLandingDelay = 0.5f;
constexpr float kPlacedBallDelay = 0.5f;
// Characters pushing each other apart: m/s² per metre between them, for one step.
constexpr float kPushPerMetre = 100.0f;
// Growth: scale added per count, over this many seconds, then a small lift so the bigger body clears the floor.
constexpr float kGrowthPerCount = 0.5f;
constexpr float kGrowSeconds = 0.3f;
constexpr float kGrowLift = 0.01f;
// Kill growth of the human under the level layout: bots this many kills behind catch up; the characters are the
// children of the match rules' object from this index on.
constexpr int kCatchUpKillGap = 2;
constexpr int kFirstCharacterChild = 3;
// The rescue flight: a wait, the flight to the safe point's ground position and up to a height, then invincibility.
constexpr float kRescueDelay = 0.3f;
constexpr float kRescueSeconds = 2.0f;
constexpr float kRescueHeight = 4.0f;
constexpr float kRescueInvincibleSeconds = 3.0f;
constexpr float kFallGroundSeconds = 0.5f;

// The in-game HUD is asked only where the scene has one: a scene without it (a test of the bodies alone) has no
// revive offer and no match clock, so no revive and no half-time.
// Whether the HUD still has a revive for this match.
bool HudCanUseRevive() {
    return InGameUI::IsInstantiated() && InGameUI::Instance().CanUseRevive();
}
// Opens the HUD's revive offer, which calls Fall when it closes.
void ShowReviveOffer() {
    InGameUI::Instance().ShowReviveUI();
}
// Whether half-time of the match clock has not yet come.
bool IsHalfTimeBefore() {
    return InGameUI::IsInstantiated() && InGameUI::Instance().IsHalfTimeBefore();
}
// Whether a rewarded video is ready to show; a scene without the ad placements has none.
bool IsRewardedVideoLoaded() {
    return AdController::IsInstantiated() && AdController::Instance().IsRewardBasedVideoLoaded();
}
// Whether the object carries the human's controller (only the human is offered a revive).
bool CarriesHumanController(const engine::GameObject& object) {
    return object.GetComponent<PlayerStateController>() != nullptr;
}

// Interpolates the heading spherically and the length linearly; t = 1 gives to itself.
Vector3 Slerp(const Vector3& from, const Vector3& to, float t) {
    if (t >= 1) {
        return to;
    }
    const float a = math::Magnitude(from);
    const float b = math::Magnitude(to);
    if (a == 0 || b == 0) {
        return from + (to - from) * t;
    }
    const Vector3 u = from / a;
    const Vector3 v = to / b;
    const float angle = std::acos(math::Clamp(glm::dot(u, v), -1, 1));
    Vector3 heading;
    if (angle < 1e-5f) {
        heading = math::Normalized(u + (v - u) * t);
    } else if (angle > math::kPi - 1e-4f) {
        // Opposite headings: turn about the vertical (or any axis square to them).
        Vector3 axis = glm::cross(u, math::kUp);
        if (math::Magnitude(axis) < 1e-5f)
            axis = glm::cross(u, math::kRight);
        heading = math::AngleAxis(angle * t * math::kRad2Deg, math::Normalized(axis)) * u;
    } else {
        heading = (std::sin((1 - t) * angle) * u + std::sin(t * angle) * v) / std::sin(angle);
    }
    return heading * math::LerpUnclamped(a, b, t);
}

Vector3 Horizontal(Vector3 v) {
    v.y = 0;
    return v;
}

float VictoryBlend(float lose, float win) {
    return math::Lerp(lose, win, ScoreManager::Instance().VictoryRate);
}

}  // namespace

void BallHolderController::Start() {
    rigid = GetComponent<engine::Rigidbody>();
    onGroundConditionLayerMask = engine::LayerMask::GetMask({"FieldCollider", "BreakingField"});
    S::CountDown.OnStart()
        .Subscribe([this] {
            isStanding = true;
            isDead = false;
            killCount = 0;
            if (ISnowBallInput* in = input.Get()) {
                in->SetLocked(false);
            }
        })
        .AddTo(subscriptions);
    OnKillPlayer.AddListener([this](int enemyKillCount, BallHolderController&) { OnKilledSomeone(enemyKillCount); });
    S::Back.OnStart()
        .Subscribe([this] {
            try {
                ReturnHeldBallToPool();
                if (!isDead && snowballMakingReserve) {
                    StopCoroutine(snowballMakingReserve);
                }
            } catch (...) {
                // Leaving the match must never fail because of one character.
            }
        })
        .AddTo(subscriptions);
}

void BallHolderController::OnDestroy() {
    subscriptions.Dispose();
    engine::tween::Kill(transform());
}

void BallHolderController::ReturnHeldBallToPool() {
    SnowBall* ball = heldBall.Get();
    if (!ball || !ball->gameObject().activeInHierarchy()) {
        // Already back in the pool (the title, which follows at once, takes back every ball still out): it is
        // forgotten all the same, or the next match would never make this character a ball.
        heldBall.Reset();
        return;
    }
    ball->ReturnToPool();
    heldBall.Reset();
}

void BallHolderController::PhysicsStep() {
    if (InvincibleTime > 0) {
        InvincibleTime -= engine::Time::kFixedDeltaTime;
    }
    ISnowBallInput* in = input.Get();
    if (in && in->IsLocked()) {
        return;
    }
    GroundCheck();
    Movement();
}

void BallHolderController::GroundCheck() {
    const Vector3 position = rigid ? rigid->position() : transform().position();
    const bool hit = engine::Physics::Raycast(position + Vector3(0, kGroundRayLift, 0), -math::kUp, kGroundRayLength,
                                              onGroundConditionLayerMask);
    if (!isStanding) {
        if (BallHolderController* blower = blowPlayerForBlowingDistance.Get()) {
            const float distance = math::Magnitude(Horizontal(position) - Horizontal(BlowedPoint));
            blower->OnBlowingOtherPlayer.Invoke(distance, distance - prevBlowedDistance, *this);
            prevBlowedDistance = distance;
        }
        if (hit) {
            OnLanding.Invoke();
            if (!heldBall) {
                MakeSnowBall(0, kBallAfterLandingDelay);
            }
            blowPlayerForBlowingDistance.Reset();
        }
    }
    isStanding = hit;
}

float BallHolderController::SpeedFactor() const {
    SnowBall* ball = heldBall.Get();
    if (!ball) {
        return kSpeedWithoutBall;
    }
    const float factor = 1 + kBallSpeedBonus / (ball->Size() + kBallSpeedBonus);
    if (IsPlayer() || !SettingManager::Instance().EnableLevelSetting()) {
        return factor;
    }
    const int rank = ScoreManager::Instance().Rank();
    const float k = rank <= kBotSlowRank
                        ? kBotSlowFactor
                        : std::min(1.0f, kBotSlowFactor + kBotFactorPerRank * static_cast<float>(rank - kBotSlowRank));
    return k * factor;
}

void BallHolderController::Movement() {
    if (isRescued || !rigid) {
        return;
    }
    const float speed = SpeedFactor();
    const ISnowBallInput* in = input.Get();
    const Vector3 d = in ? in->Direction() : Vector3(0);
    // Light steering counts for less sideways; the forward part is taken as it is.
    const Vector3 steering{d.x * std::abs(d.x), d.y * std::abs(d.y), d.z};
    if (math::Magnitude(steering) == 0) {
        return;
    }
    const Vector3 facing = Slerp(transform().forward(), steering, RotateSensitivity);
    if (math::Magnitude(Horizontal(facing)) > 0) {
        rigid->MoveRotation(math::LookRotation(facing, math::kUp));
    }
    const float sensitivity = SettingManager::Instance().EnableIndividualDifficulty()
                                  ? VictoryBlend(MoveSensitivityWhenPlayerLose, MoveSensitivityWhenPlayerWin)
                                  : MoveSensitivity;
    const float scale = transform().localScale().x;
    const Vector3 before = rigid->position();
    rigid->MovePosition(before + facing * speed * sensitivity * ((scale - 1) * kStepPerScale + 1));
    const Vector3 after = rigid->position();
    if (SnowBall* ball = heldBall.Get()) {
        ball->UpdateSize(math::Distance(before, after) * ((scale - 1) * kBallGrowthPerScale + 1));
    }
    OnRun.Invoke(math::Distance(Horizontal(before), Horizontal(after)));
}

void BallHolderController::SetSnowBall() {
    MakeSnowBall(kPlacedBallSize, kPlacedBallDelay);
}

void BallHolderController::MakeSnowBall(float size, float delayTime) {
    if (!gameObject().activeInHierarchy()) {
        return;  // an inactive object runs no routines; it gets a ball when it is placed
    }
    snowballMakingReserve = StartCoroutine(MakingSnowBall(size, delayTime));
}

engine::Routine BallHolderController::MakingSnowBall(float size, float delayTime) {
    co_await engine::Seconds{delayTime};
    co_await engine::Until{[this] { return isStanding; }};
    S::State* now = S::Current();
    if (heldBall || now == &S::Title || now == &S::SkinUI || now == &S::SettingUI) {
        co_return;
    }
    PoolManager& pools = PoolManager::Instance();
    engine::Transform* anchor = snowBallHoldPos.Get();
    if (!pools.snowballPool || !anchor) {
        co_return;
    }
    SnowBall& ball = pools.snowballPool->Rent();
    heldBall = &ball;
    ball.Init(*this, *anchor, size);
    ball.SetSizeUpRatio(0.2f);
}

void BallHolderController::Shoot() {
    SnowBall* ball = heldBall.Get();
    if (!ball || ball->Size() < kShootableSize) {
        return;
    }
    if (S::Current() != &S::CountDown) {
        ball->SetAccelDirection(math::Normalized(transform().forward()));
        if (engine::Rigidbody* body = ball->rigid()) {
            body->useGravity = true;
        }
        ball->SetSizeUpRatio(0.3f);
        ball->HolderAnchor.Reset();
        heldBall.Reset();
    }
    MakeSnowBall(0, kBallAfterShotDelay);
}

void BallHolderController::OnHitBySnowBall(const Vector3& shotDir, float snowballSize,
                                           BallHolderController* blowPlayer) {
    if (isShield || snowballSize < kIgnoredBallShare * transform().localScale().x || InvincibleTime > 0) {
        return;
    }
    Vector3 force = shotDir;
    if (SettingManager::Instance().EnableIndividualDifficulty()) {
        force *= VictoryBlend(BlowPowerRateWhenPlayerLose, BlowPowerRateWhenPlayerWin);
    }
    if (rigid) {
        rigid->AddForce(force, engine::ForceMode::Acceleration);
    }
    OnJumping.Invoke(force);
    PoolManager& pools = PoolManager::Instance();
    if (pools.blowEffectPool) {
        ParticleForPool& effect = pools.blowEffectPool->Rent();
        effect.transform().SetPosition(transform().position());
        effect.Play(kBlowEffectSeconds, pools.blowEffectPool.get(), &transform());
    }
    if (IsPlayer()) {
        SoundManager::Blow_Away.Play(1);
    }
    if (blowPlayer && blowPlayer->IsPlayer()) {
        SoundManager::Blow_Away.Play(1);
    }
    if (SnowBall* ball = heldBall.Get()) {
        heldBall.Reset();
        ball->Crash(true);
        MakeSnowBall(0, kBallAfterHitDelay);
    }
    lastBlowPlayer = blowPlayer;
    blowPlayerForBlowingDistance = blowPlayer;
    BlowedPoint = transform().position();
    prevBlowedDistance = 0;
}

void BallHolderController::OnDestroyOwnsBall(SnowBall& destroiedBall) {
    if (heldBall.Get() != &destroiedBall) {
        return;
    }
    heldBall.Reset();
    MakeSnowBall(0, kBallAfterLossDelay);
}

void BallHolderController::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& object = other.gameObject();
    if (object.CompareTag("DeadArea")) {
        // A body falls once: the flight back, or the wait in the revive offer, ends before it can fall again.
        if (isDead || isRescued || awaitingRevive) {
            return;
        }
        if (SettingManager::Instance().EnableReviveAdReward() && LifeCount == 0 &&
            CarriesHumanController(gameObject()) && HudCanUseRevive() && IsRewardedVideoLoaded()) {
            awaitingRevive = true;
            ShowReviveOffer();
            if (ISnowBallInput* in = input.Get()) {
                in->SetLocked(true);
                in->Reset();
            }
            if (rigid) {
                rigid->isKinematic = true;
            }
            return;
        }
        Fall();
    } else if (object.CompareTag(Tag) && rigid) {
        rigid->AddForce((transform().position() - other.transform().position()) * kPushPerMetre,
                        engine::ForceMode::Acceleration);
    }
}

void BallHolderController::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!IsPlayer() || !other || other->layer() != engine::LayerMask::NameToLayer("FieldCollider")) {
        return;
    }
    isFallGround = true;
    StartCoroutine(ClearFallGroundLater(++fallGroundToken));
}

engine::Routine BallHolderController::ClearFallGroundLater(uint64_t token) {
    co_await engine::Seconds{kFallGroundSeconds};
    // A later touch keeps the flag for its own full half second.
    if (token == fallGroundToken) {
        isFallGround = false;
    }
}

void BallHolderController::Fall() {
    awaitingRevive = false;
    if (ISnowBallInput* in = input.Get()) {
        in->SetLocked(false);
    }
    if (SettingManager::Instance().EnableHalftimeNew() && !IsPlayer() && IsHalfTimeBefore()) {
        ++LifeCount;  // bots cannot be knocked out before half-time
    }
    if (LifeCount < 1) {
        if (rigid) {
            rigid->isKinematic = false;
        }
        if (BallHolderController* blower = lastBlowPlayer.Get()) {
            blower->OnKillPlayer.Invoke(killCount, *this);
        }
        blowPlayerForBlowingDistance.Reset();
        isDead = true;
        OnDead.Invoke();
        if (IsPlayer()) {
            SoundManager::Fall_Sea.Play(1);
        }
        if (BallHolderController* blower = lastBlowPlayer.Get(); blower && blower->IsPlayer()) {
            SoundManager::Fall_Sea.Play(1);
        }
        return;
    }
    Rescue();
    if (BallHolderController* blower = lastBlowPlayer.Get()) {
        blower->OnKillPlayer.Invoke(killCount, *this);
    }
}

void BallHolderController::Rescue() {
    OnRevive.Invoke();
    OnHitSnowballToSnowball.Invoke();
    isRescued = true;
    --LifeCount;
    if (rigid) {
        rigid->isKinematic = true;
    }
    const Vector3 safe = FieldManager::Instance().GetSafeArea(transform().position());
    engine::Transform& body = transform();
    tween::MoveX(body, safe.x, kRescueSeconds).SetEase(engine::Ease::InOutQuint).SetDelay(kRescueDelay);
    tween::MoveZ(body, safe.z, kRescueSeconds).SetEase(engine::Ease::InOutQuint).SetDelay(kRescueDelay);
    tween::MoveY(body, kRescueHeight, kRescueSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetDelay(kRescueDelay)
        .OnComplete([this] {
            if (rigid) {
                rigid->isKinematic = false;
            }
            isRescued = false;
            if (RescueArm* arm = RescueObject.Get(); arm && IsPlayer()) {
                arm->Bye();
            }
            InvincibleTime = kRescueInvincibleSeconds;
        });
    if (RescueArm* arm = RescueObject.Get(); arm && IsPlayer()) {
        arm->Rescue();
    }
}

void BallHolderController::OnKilledSomeone(int enemyKillCount) {
    ++killCount;
    if (IsPlayer() && SettingManager::Instance().EnableLevelSetting()) {
        if (engine::Transform* rules = transform().parent()) {
            for (int i = kFirstCharacterChild; i < rules->childCount(); ++i) {
                BallHolderController* other = rules->GetChild(i)->GetComponent<BallHolderController>();
                if (other && other->killCount < killCount - kCatchUpKillGap) {
                    GrowBody(*other, kGrowthPerCount * static_cast<float>(std::max(other->killCount, 1)), false);
                }
            }
        }
    }
    GrowBody(*this, kGrowthPerCount * static_cast<float>(enemyKillCount + 1), false);
}

void BallHolderController::Grow(float sizeCount, bool isIndenpendentUpdate) {
    GrowBody(*this, kGrowthPerCount * sizeCount, isIndenpendentUpdate);
}

void BallHolderController::GrowBody(BallHolderController& body, float amount, bool unscaled) {
    engine::Transform& t = body.transform();
    engine::Ref<engine::Transform> grown = &t;
    tween::Scale(t, t.localScale().x + amount, kGrowSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(unscaled)
        .OnComplete([grown] {
            if (engine::Transform* g = grown.Get()) {
                g->SetPosition(g->position() + Vector3(0, kGrowLift, 0));
            }
        });
}

void BallHolderController::Shield(engine::GameObject* shieldObj) {
    if (engine::GameObject* old = shield.Get(); old && old != shieldObj) {
        engine::Destroy(old);
    }
    shield = shieldObj;
}

void BallHolderController::initAttitude() {
    initAttitude(Vector3(0), math::Euler(0, kRestingYaw, 0));
}

void BallHolderController::initAttitude(const Vector3& position, const engine::Quaternion& rotation) {
    transform().SetPositionAndRotation(position, rotation);
    transform().SetLocalScale(Vector3(DefScale));
}

void BallHolderController::Destroy() {
    engine::Destroy(&gameObject());
}

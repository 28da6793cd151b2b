#include "match/actors/snow_ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball_guide.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/presentation/pool_manager.h"
#include "match/presentation/sound_manager.h"
#include "match/progress/score_manager.h"
#include "screens/ingame/in_game_ui.h"

namespace {

using engine::Vector3;
namespace math = engine::math;

// Degrees the model turns per metre rolled, for a ball of size 1.
constexpr float kRollDegreesPerMetre = 140.0f;
// Clashes without bounce: a ball survives only when it is more than this much bigger.
constexpr float kClashSurvivalMargin = 0.2f;
// Clashes with bounce: a ball this many times bigger survives, this many times smaller breaks.
constexpr float kBounceSizeRatio = 1.5f;
// The push of a bounce, m/s² for one step, horizontal and upward.
constexpr float kBounceHorizontalAcceleration = 400.0f;
constexpr float kBounceUpwardAcceleration = 520.0f;
// The flight direction a held ball takes when it bounces away: the push heading, tilted up by this much.
constexpr float kBounceLift = 1.3f;
// Below this length the ball was held rather than flying.
constexpr float kHeldAccelLength = 0.1f;
// Below this speed, m/s, two balls are taken to have met without moving.
constexpr float kStillSpeed = 1e-3f;
// The force of a hit on a character before the ball's size counts, and the share of it that lifts.
constexpr float kHitForce = 750.0f;
constexpr float kHitLift = 0.7f;
// How far in front of its centre the hit is taken to come from, metres.
constexpr float kHitOriginAhead = 0.5f;
// Crash effects: their scale per ball scale and how long they play, seconds.
constexpr float kCrashEffectScale = 0.3f;
constexpr float kCrashEffectSeconds = 0.7f;
// The first match of the second mission mode is easier for the human up to this rank.
constexpr int kEasyRank = 10;

// The HUD's caution marker for a new ball; none in a scene without the in-game HUD.
SnowBallGuide* CreateCautionMarker() {
    return InGameUI::IsInstantiated() ? InGameUI::Instance().CreateSnowBallGuide() : nullptr;
}

bool IsEasyFirstMatch() {
    return SettingManager::Instance().EnableDailyMission() && ScoreManager::Instance().IsFirstResult();
}

}  // namespace

void SnowBall::SetSize(float value) {
    size = value;
    transform().SetLocalScale(Vector3(size));
}

bool SnowBall::IsPlayer() const {
    BallHolderController* o = ballOwner.Get();
    return o && o->IsPlayer();
}

engine::Rigidbody* SnowBall::rigid() {
    if (!rigidBody) {
        rigidBody = GetComponent<engine::Rigidbody>();
    }
    return rigidBody.Get();
}

void SnowBall::Init(BallHolderController& holder, engine::Transform& anchor, float initialSize) {
    ballOwner = &holder;
    transform().SetPositionAndRotation(anchor.position(), anchor.rotation());
    prevPos = anchor.position();
    SetSize(initialSize);
    HolderAnchor = &anchor;
    movement = Vector3(0);
    arriving = true;
    if (engine::Rigidbody* body = rigid()) {
        // Parked at the origin; the next physics step takes it to the anchor.
        body->MovePosition(Vector3(0));
        body->MoveRotation(math::Identity());
        body->SetVelocity(Vector3(0));
        body->SetAngularVelocity(Vector3(0));
        body->useGravity = false;
    }
    // The ball keeps its marker from one use to the next; the first use asks the HUD for it.
    if (!snowBallGuide) {
        snowBallGuide = CreateCautionMarker();
    }
    if (SnowBallGuide* guide = snowBallGuide.Get()) {
        guide->gameObject().SetActive(true);
        guide->Init(*this);
    }
    isEasy = holder.IsPlayer() && IsEasyFirstMatch();
}

void SnowBall::UpdateSize(float distance) {
    float m = 1;
    if (isEasy && ballOwner) {
        const int rank = ScoreManager::Instance().Rank();
        m = rank <= kEasyRank ? 2.0f : std::max(1.0f, 2.0f - 0.05f * static_cast<float>(rank - kEasyRank));
    }
    SetSize(size + m * sizeUpRatio * distance / (size + 0.1f));
}

void SnowBall::Move(engine::Transform& holder) {
    engine::Rigidbody* body = rigid();
    if (!body) {
        transform().SetPositionAndRotation(holder.position(), holder.rotation());
        return;
    }
    body->MovePosition(holder.position());
    body->MoveRotation(holder.rotation());
    // Carried, not flying: whatever the contacts gave it since the last step would otherwise go with the shot.
    body->SetVelocity(Vector3(0));
    body->SetAngularVelocity(Vector3(0));
}

void SnowBall::OnEnable() {
    prevPos = transform().position();
    accelDirection = Vector3(0);
    if (isInited) {
        return;
    }
    isInited = true;
    StateManager::Title.OnStart()
        .Subscribe([this] {
            if (gameObject().activeInHierarchy()) {
                ReturnToPool();
            }
        })
        .AddTo(subscriptions);
}

void SnowBall::OnDestroy() {
    subscriptions.Dispose();
    if (SnowBallGuide* guide = snowBallGuide.Get()) {
        engine::Destroy(&guide->gameObject());
    }
}

void SnowBall::FixedUpdate() {
    prevPos = transform().position();
    if (engine::Transform* anchor = HolderAnchor.Get()) {
        Move(*anchor);
    }
    if (math::Magnitude(accelDirection) > 0) {
        const Vector3 step = accelDirection * speed;
        if (engine::Rigidbody* body = rigid()) {
            body->MovePosition(transform().position() + step);
        } else {
            transform().SetPosition(transform().position() + step);
        }
        UpdateSize(math::Magnitude(step));
    }
    const Vector3 moved = transform().position() - prevPos;
    movement = arriving ? Vector3(0) : moved / engine::Time::kFixedDeltaTime;
    arriving = false;
    const float rolled = math::Magnitude(moved);
    if (engine::Transform* model = modelTransform.Get(); model && rolled > 0 && size > 0) {
        const Vector3 axis = glm::cross(math::kUp, moved / rolled);
        if (math::Magnitude(axis) > 0) {
            model->Rotate(axis, rolled * kRollDegreesPerMetre / size, engine::Space::World);
        }
    }
    if (!HolderAnchor) {
        if (SnowBallGuide* guide = snowBallGuide.Get()) {
            guide->UpdatePosition();
        }
    }
}

SnowBall::ClashOutcome SnowBall::DecideClash(float ownSize, float otherSize, bool bounce) {
    if (!bounce) {
        return ownSize - otherSize > kClashSurvivalMargin ? ClashOutcome::Survives : ClashOutcome::Breaks;
    }
    if (ownSize <= 0 || otherSize / ownSize > kBounceSizeRatio) {
        return ClashOutcome::Breaks;
    }
    if (otherSize <= 0 || ownSize / otherSize > kBounceSizeRatio) {
        return ClashOutcome::Survives;
    }
    return ClashOutcome::Bounces;
}

void SnowBall::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other || IsInPool()) {
        return;
    }
    if (other->CompareTag(Tag)) {
        if (SnowBall* ball = other->GetComponent<SnowBall>()) {
            OnHitSnowBall(*ball, collision);
        }
    } else if (other->CompareTag(BallHolderController::Tag)) {
        OnHitPlayer(other->GetComponent<BallHolderController>());
    }
}

void SnowBall::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("DeadArea") && !IsInPool()) {
        Crash(false);
    }
}

void SnowBall::OnHitSnowBall(SnowBall& other, const engine::Collision& collision) {
    // Each ball decides its own fate from the sizes at the moment they met. The physics stops telling a pair about
    // their contact once one of them has gone back to its pool, so a ball that breaks first lets the other decide.
    const double now = engine::Time::FixedTimeAsDouble();
    if (clashPartner == other.InstanceId() && clashAt == now) {
        return;
    }
    clashPartner = other.InstanceId();
    clashAt = now;
    const float otherSize = other.Size();
    const ClashOutcome outcome = DecideClash(size, otherSize, SettingManager::Instance().EnableSnowballBounce());
    if (outcome == ClashOutcome::Breaks && !(other.clashPartner == InstanceId() && other.clashAt == now)) {
        engine::Collision mirrored;
        mirrored.collider = GetComponent<engine::Collider>();
        mirrored.rigidbody = rigid();
        mirrored.relativeVelocity = -collision.relativeVelocity;
        mirrored.contacts = collision.contacts;
        for (engine::ContactPoint& p : mirrored.contacts) {
            p.normal = -p.normal;
        }
        other.OnHitSnowBall(*this, mirrored);
    }
    switch (outcome) {
        case ClashOutcome::Survives:
            break;
        case ClashOutcome::Bounces:
            Bounce(other, collision);
            break;
        case ClashOutcome::Breaks:
            if (BallHolderController* o = ballOwner.Get()) {
                o->OnDestroyOwnsBall(*this);
            }
            Crash(true);
            break;
    }
}

void SnowBall::Bounce(const SnowBall& other, const engine::Collision& collision) {
    // A held ball leaves its holder before it flies: the holder no longer carries it and makes a new one.
    if (BallHolderController* o = ballOwner.Get()) {
        o->OnDestroyOwnsBall(*this);
    }
    HolderAnchor.Reset();
    // This ball's velocity relative to the other's: what the bodies had, plus the motion each ball was placed
    // through. The push goes against it, so the two balls part.
    const Vector3 relative = -collision.relativeVelocity + (movement - other.movement);
    Vector3 away = -relative;
    away.y = 0;
    const Vector3 normal = collision.contacts.empty() ? Vector3(0) : collision.contacts[0].normal;
    if (math::Magnitude(away) < kStillSpeed) {
        // Neither ball moved (one grew into the other): they part along the contact.
        away = Vector3(normal.x, 0, normal.z);
        if (math::Magnitude(away) < kStillSpeed) {
            away = transform().position() - other.transform().position();
            away.y = 0;
        }
    }
    const Vector3 n = math::Normalized(away);
    engine::Rigidbody* body = rigid();
    if (body) {
        body->AddForce(
            {kBounceHorizontalAcceleration * n.x, kBounceUpwardAcceleration, kBounceHorizontalAcceleration * n.z},
            engine::ForceMode::Acceleration);
    }
    if (math::Magnitude(accelDirection) < kHeldAccelLength) {
        accelDirection = {n.x, kBounceLift, n.z};
    }
    if (body) {
        body->useGravity = true;
    }
    // Only a flight into the other ball is turned back; one that already leads away keeps its heading.
    if (glm::dot(accelDirection, normal) < 0) {
        accelDirection = glm::reflect(accelDirection, normal);
    }
    engine::Vector3 at = transform().position();
    if (transform().childCount() > 0) {
        at = transform().GetChild(0)->position();
    }
    PlayCrashEffect(at - CameraForward() * transform().localScale().x);
}

void SnowBall::OnHitPlayer(BallHolderController* character) {
    BallHolderController* holder = ballOwner.Get();
    if (!character || !holder) {
        Crash(true);
        return;
    }
    if (character == holder) {
        return;
    }
    const Vector3 from = transform().position() + kHitOriginAhead * transform().forward();
    const Vector3 u = math::Normalized(character->transform().position() - from);
    Vector3 force{kHitForce * u.x, kHitForce * kHitLift * (std::abs(u.x) + std::abs(u.z)), kHitForce * u.z};
    if (character->IsPlayer() && IsEasyFirstMatch()) {
        const int rank = ScoreManager::Instance().Rank();
        float f = 0;
        if (!character->isFallGround) {
            f = rank <= kEasyRank ? 0.2f : std::min(1.0f, 0.05f * static_cast<float>(rank - kEasyRank));
        }
        force.x *= f;
        force.z *= f;
    }
    character->OnHitBySnowBall(force * (size + 1), size, holder);
    holder->HitSnowballToEnemy();
    Crash(true);
}

engine::Vector3 SnowBall::CameraForward() const {
    if (engine::Transform* cam = mainCamera.Get()) {
        return cam->forward();
    }
    if (engine::Camera* cam = engine::Camera::main()) {
        return cam->transform().forward();
    }
    return Vector3(0);
}

void SnowBall::PlayCrashEffect(const engine::Vector3& at) {
    PoolManager& pools = PoolManager::Instance();
    if (!pools.crashEffectPool) {
        return;
    }
    ParticleForPool& effect = pools.crashEffectPool->Rent();
    effect.transform().SetPosition(at);
    effect.transform().SetLocalScale(Vector3(kCrashEffectScale * transform().localScale().x));
    effect.Play(kCrashEffectSeconds, pools.crashEffectPool.get(), nullptr);
}

void SnowBall::Crash(bool playSound) {
    if (IsInPool()) {
        return;
    }
    engine::Vector3 at = transform().position();
    if (transform().childCount() > 0) {
        at = transform().GetChild(0)->position();
    }
    PlayCrashEffect(at - CameraForward());
    if (IsPlayer() && playSound) {
        SoundManager::Ball_Collide.Play(1);
    }
    ReturnToPool();
    if (BallHolderController* o = ballOwner.Get()) {
        o->OnDestroyOwnsBall(*this);
    }
    ballOwner.Reset();
}

void SnowBall::ReturnToPool() {
    if (engine::Rigidbody* body = rigid()) {
        body->MovePosition(Vector3(0));
        body->MoveRotation(math::Identity());
        body->SetVelocity(Vector3(0));
        body->SetAngularVelocity(Vector3(0));
    } else {
        transform().SetPositionAndRotation(Vector3(0), math::Identity());
    }
    HolderAnchor.Reset();
    movement = Vector3(0);
    if (SnowBallGuide* guide = snowBallGuide.Get()) {
        guide->gameObject().SetActive(false);  // the marker goes back with its ball
    }
    PoolManager& pools = PoolManager::Instance();
    if (pools.snowballPool) {
        pools.snowballPool->Return(*this);
    } else {
        gameObject().SetActive(false);
    }
}

bool SnowBall::IsInPool() const {
    if (!gameObject().activeInHierarchy()) {
        return true;
    }
    PoolManager* pools = PoolManager::IsInstantiated() ? &PoolManager::Instance() : nullptr;
    return pools && pools->snowballPool && pools->snowballPool->IsQueued(*this);
}

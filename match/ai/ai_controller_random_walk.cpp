#include "match/ai/ai_controller_random_walk.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball.h"
#include "match/ai/ai_input_wrapper.h"
#include "match/flow/setting_manager.h"
#include "match/rules/game_rule_controller.h"

namespace {

using engine::Random;
using engine::Vector3;
namespace math = engine::math;

// Decision intervals, seconds: the first one, and the one drawn by each wandering decision.
constexpr float kFirstIntervalMin = 1, kFirstIntervalMax = 2.5f;
constexpr float kWalkIntervalMin = 0.7f, kWalkIntervalMax = 2.5f;
// Wandering speed: a share of full steering.
constexpr float kWanderMin = 0.2f, kWanderMax = 1;
// A random walker shoots once its ball outgrows a size drawn from this range.
constexpr float kShootSizeMin = 1, kShootSizeMax = 2.5f;
// Edge probes, metres: they start half a metre up and 2 ahead; the near ones reach 3 further (front) or 3 aside
// and look 1 down, the far ones look 10 down from searchLength ahead or 7 aside.
constexpr float kProbeLift = 0.5f;
constexpr float kProbeAhead = 2;
constexpr float kNearOffset = 3;
constexpr float kNearLength = 1;
constexpr float kFarSide = 7;
constexpr float kFarLength = 10;
// The far front probe: it shortens while it finds ground and lengthens while it does not, turning meanwhile.
constexpr float kMinSearchLength = 4;
constexpr float kSearchShrink = 0.1f;
constexpr float kSearchGrow = 0.16f;
constexpr float kSearchTurnDegrees = 50;

Vector3 Horizontal(Vector3 v) {
    v.y = 0;
    return v;
}

bool Ground(const Vector3& from, float length, uint32_t mask) {
    return engine::Physics::Raycast(from, -math::kUp, length, mask);
}

}  // namespace

void AIControllerRandomWalk::Init(AIInputWrapper& wrapper, BallHolderController& body, uint32_t normal,
                                  uint32_t field) {
    input = &wrapper;
    character = &body;
    normalMask = normal;
    fieldMask = field;
    UpdateIntervalTime = Random::Range(kFirstIntervalMin, kFirstIntervalMax);
}

AIControllerRandomWalk::~AIControllerRandomWalk() { StopHoming(); }

void AIControllerRandomWalk::StopHoming() {
    if (!playerNear) return;
    playerNear = false;
    if (!GameRuleController::IsInstantiated()) return;
    // A match prepared since this bot took its place has counted from 0 again.
    int& homing = GameRuleController::Instance().playerNearAICounter;
    homing = std::max(0, homing - 1);
}

void AIControllerRandomWalk::Update() {
    timer += engine::Time::DeltaTime();
    if (timer >= UpdateIntervalTime) {
        timer -= UpdateIntervalTime;
        UpdateAiStatus();
        ThoughtShooting();
    }
    AvoidFalling();
}

engine::Vector3 AIControllerRandomWalk::Position() const {
    BallHolderController* body = character.Get();
    return body ? body->transform().position() : Vector3(0);
}

const engine::Vector3* AIControllerRandomWalk::HumanPosition() {
    if (!GameRuleController::IsInstantiated()) return nullptr;
    GameRuleController& rules = GameRuleController::Instance();
    BallHolderController* human = rules.Player();
    if (!human) return nullptr;
    if (human == character.Get()) {
        // The human steered by a behaviour goes for the nearest opponent still in play instead.
        const BallHolderController* nearest = nullptr;
        float best = 0;
        for (const auto& ref : rules.ActiveEnemies()) {
            const BallHolderController* bot = ref.Get();
            if (!bot || !bot->gameObject().activeInHierarchy()) continue;
            const float d = math::Distance(bot->transform().position(), human->transform().position());
            if (!nearest || d < best) {
                nearest = bot;
                best = d;
            }
        }
        if (!nearest) return nullptr;
        humanPosition = nearest->transform().position();
        return &humanPosition;
    }
    humanPosition = human->transform().position();
    return &humanPosition;
}

void AIControllerRandomWalk::Wander() {
    AIInputWrapper* wrapper = input.Get();
    if (!wrapper) return;
    const Vector3 heading{Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)};
    wrapper->SetDirection(math::Normalized(heading) * Random::Range(kWanderMin, kWanderMax));
}

void AIControllerRandomWalk::UpdateAiStatus() {
    UpdateIntervalTime = Random::Range(kWalkIntervalMin, kWalkIntervalMax);
    AIInputWrapper* wrapper = input.Get();
    const Vector3* human = HumanPosition();
    if (!wrapper || !human || !SettingManager::Instance().EnableLevelSetting()) {
        Wander();
        return;
    }
    int& homing = GameRuleController::Instance().playerNearAICounter;
    const Vector3 toHuman = Horizontal(*human - Position());
    if (homing <= MaxHomingBots - 1 && math::Magnitude(toHuman) > HomingDistance) {
        wrapper->SetDirection(math::Normalized(toHuman));
        if (!playerNear) {
            ++homing;
            playerNear = true;
        }
    } else {
        Wander();
        StopHoming();
    }
}

void AIControllerRandomWalk::ThoughtShooting() {
    BallHolderController* body = character.Get();
    SnowBall* ball = body ? body->heldBall.Get() : nullptr;
    if (ball && ball->Size() > Random::Range(kShootSizeMin, kShootSizeMax)) {
        body->Shoot();
    }
}

void AIControllerRandomWalk::AvoidFalling() {
    AIInputWrapper* wrapper = input.Get();
    BallHolderController* body = character.Get();
    if (!wrapper || !body) return;
    const Vector3 direction = wrapper->Direction();
    if (math::Magnitude(direction) == 0) return;
    const Vector3 d = math::Normalized(direction);
    const Vector3 origin = Position() + kProbeLift * math::kUp + kProbeAhead * d;
    const Vector3 right = body->transform().right();

    const bool front = Ground(origin + kNearOffset * d, kNearLength, normalMask);
    const bool left = Ground(origin - kNearOffset * right, kNearLength, normalMask);
    const bool rightSide = Ground(origin + kNearOffset * right, kNearLength, normalMask);
    if (front || left || rightSide) {
        if (!front) {
            // Straight at the edge: a quarter turn to either side, and a fresh decision interval.
            const Vector3 v = wrapper->Direction();
            wrapper->SetDirection(Random::Value() < 0.5f ? Vector3(-v.z, v.y, v.x) : Vector3(v.z, v.y, -v.x));
            timer = 0;
        }
        if (left != rightSide) {
            wrapper->SetDirection(leftTurn * wrapper->Direction());
        }
        return;
    }
    const bool farFront = Ground(origin + searchLength * d, kFarLength, normalMask);
    const bool farLeft = Ground(origin - kFarSide * right, kFarLength, normalMask);
    const bool farRight = Ground(origin + kFarSide * right, kFarLength, normalMask);
    if (farFront) {
        searchLength = std::max(kMinSearchLength, searchLength - kSearchShrink);
    } else {
        searchLength += kSearchGrow;
        wrapper->SetDirection(math::AngleAxis(kSearchTurnDegrees, math::kUp) * wrapper->Direction());
    }
    if (farLeft != farRight) {
        wrapper->SetDirection((farLeft ? leftTurn : rightTurn) * wrapper->Direction());
    }
}

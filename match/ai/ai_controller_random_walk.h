#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

class AIInputWrapper;
class BallHolderController;

// A bot's basic behaviour: every couple of seconds it picks a new wandering direction (under the level layout it
// may home on the human instead), now and then shoots a ball that has grown big enough, and every frame probes the
// ground ahead with short downward rays to turn away from the arena's edge. The other behaviours derive from it.
class AIControllerRandomWalk {
public:
    // First decision interval, seconds; Init draws the real one.
    static constexpr float InitialUpdateIntervalTime = 2;
    static constexpr float InitialSearchLength = 8;  // metres ahead of the far front probe
    static constexpr float TurnDegrees = 5;          // leftTurn / rightTurn about the vertical
    // Homing under the level layout: at most this many bots home at once, and only from further away than this.
    static constexpr int MaxHomingBots = 5;
    static constexpr float HomingDistance = 10;

    // A behaviour that is replaced or goes with its bot gives back its homing place.
    virtual ~AIControllerRandomWalk();

    // Binds the behaviour to its wrapper and body and draws the first decision interval.
    virtual void Init(AIInputWrapper& input, BallHolderController& character, uint32_t normalMask,
                      uint32_t fieldMask);
    // Once per frame.
    virtual void Update();
    // A new decision: interval and direction.
    virtual void UpdateAiStatus();
    // Whether to shoot the held ball now.
    virtual void ThoughtShooting();

    float UpdateIntervalTime = InitialUpdateIntervalTime;
    float timer = 0;
    float searchLength = InitialSearchLength;
    bool playerNear = false;  // this bot holds one of the homing places

    // Gives back this bot's homing place, if it holds one, so another bot may home.
    void StopHoming();

protected:
    // Turns the direction away from the edge where the probes find no ground below.
    void AvoidFalling();
    // A fresh wandering direction.
    void Wander();
    engine::Vector3 Position() const;
    // The human's position, or none when there is no human in the match; for the human itself (steered by a
    // behaviour), the nearest opponent's.
    const engine::Vector3* HumanPosition();

    engine::Ref<AIInputWrapper> input;
    engine::Ref<BallHolderController> character;
    uint32_t normalMask = 0;
    uint32_t fieldMask = 0;
    engine::Quaternion leftTurn = engine::math::AngleAxis(TurnDegrees, engine::math::kUp);
    engine::Quaternion rightTurn = engine::math::AngleAxis(-TurnDegrees, engine::math::kUp);

private:
    engine::Vector3 humanPosition{0};
};

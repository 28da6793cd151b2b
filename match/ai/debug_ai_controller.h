#pragma once

#include "match/actors/snow_ball_input.h"

// A steering input for developers: it drives a character in slow circles without a player.
class DebugAIController : public ISnowBallInput {
public:
    static constexpr float StartComponent = 0.05f;  // each component of the first direction
    static constexpr float DegreesPerFrame = 1;

    void Start() override;
    void Update() override;
};

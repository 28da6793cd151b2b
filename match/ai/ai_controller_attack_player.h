#pragma once

#include "match/ai/ai_controller_random_walk.h"

// A bot that goes for the human: with a big ball it steers straight at the human and shoots when facing it, with a
// small one it flees when the human comes close, and without a ball it wanders.
class AIControllerAttackPlayer : public AIControllerRandomWalk {
public:
    // The human closer than this (metres) makes a bot with a small ball flee.
    static constexpr float FleeDistance = 3;
    static constexpr float FleeJitter = 0.3f;
    // Aim cone: the cosine between the bot's facing and the human's direction that it must exceed to shoot; wide
    // open in the first seconds of a match while the go-easy switch is on.
    static constexpr float AimThreshold = 0.95f;
    static constexpr float EasyAimThreshold = -0.7f;
    static constexpr float EasyAimSeconds = 5;

    void UpdateAiStatus() override;
    void ThoughtShooting() override;
};

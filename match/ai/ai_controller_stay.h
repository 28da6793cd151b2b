#pragma once

#include "match/ai/ai_controller_random_walk.h"

// A bot that stands still: the last bot left once the human is out, waiting to be announced as the winner.
class AIControllerStay : public AIControllerRandomWalk {
public:
    void Update() override;
};

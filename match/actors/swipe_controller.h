#pragma once

#include "engine/core/math.h"
#include "match/actors/snow_ball_input.h"

// The human's steering: the drag of the primary touch since it went down, turned into a direction on the arena.
// Horizontal screen movement steers along world x, vertical along world z; releasing the touch stops steering.
class SwipeController final : public ISnowBallInput {
  public:
    // World units of direction per screen pixel dragged: 100 pixels give full length at the default.
    float sensitivity = 0.01f;

    void Update() override;

  private:
    engine::Vector2 prevPos{0};
    engine::Vector2 currentPos{0};
};

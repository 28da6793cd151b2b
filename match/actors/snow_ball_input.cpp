/*
 * Caps steering at full strength; vectors up to length 1, zero included, are not normalized.
 */
#include "match/actors/snow_ball_input.h"

void ISnowBallInput::SetDirection(const engine::Vector3& value) {
    direction = engine::math::Magnitude(value) > 1 ? engine::math::Normalized(value) : value;
}

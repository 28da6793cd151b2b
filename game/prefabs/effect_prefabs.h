#pragma once

#include "engine/core/color.h"
#include "engine/core/scene.h"

namespace engine {
class ParticleSystem;
}

// The pooled effects of a match, as authored: each builds one instance under the given parent.
namespace EffectPrefabs {

// Snow flying apart where two balls crash.
engine::GameObject& SnowballCrash(engine::Transform* parent);
// A puff following a character that a ball blew away.
engine::GameObject& Blow(engine::Transform* parent);
// The splash where a character falls into the sea.
engine::GameObject& KnockOut(engine::Transform* parent);
// The track a wheel leaves in the snow.
engine::GameObject& WheelTrail(engine::Transform* parent);

// Confetti over a screen, under parent (a canvas element). Its particles live in metres, and the burst's object
// scales a metre to kConfettiCanvasUnitsPerMetre canvas units, so a piece is a few pixels wide at 540x960 and
// falls at a believable pace.
constexpr float kConfettiCanvasUnitsPerMetre = 100.0f;
engine::ParticleSystem& Confetti(engine::Transform& parent, int pieces, float seconds, float speed,
                                 engine::Color first, engine::Color second);

}  // namespace EffectPrefabs

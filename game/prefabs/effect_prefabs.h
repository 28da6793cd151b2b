#pragma once

#include "engine/core/scene.h"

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

}  // namespace EffectPrefabs

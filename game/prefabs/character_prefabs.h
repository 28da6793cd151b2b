#pragma once

#include <functional>
#include <string>

#include "engine/core/scene.h"

class ISnowBallInput;

// The characters and their balls, as authored.
namespace CharacterPrefabs {

// The body's size: a sphere of this radius standing on the object's origin, the feet.
constexpr float kBodyRadius = 0.5f;
// The reach within which two characters push each other apart, metres from the body's centre.
constexpr float kPushReach = 0.6f;
constexpr float kBodyMass = 10.0f;  // kg, so that a light ball held against it hardly moves it
constexpr float kBodyDrag = 1.0f;   // per second: a blown-away body slows down in the air
// Where the held ball sits, in the body's space: in front of it, low over the floor.
constexpr float kHoldAhead = 1.0f;
constexpr float kHoldHeight = 0.35f;
// Metres per physics step at full steering and speed factor 1.
constexpr float kHumanMoveSensitivity = 0.1f;

constexpr float kBallRadius = 0.5f;  // at size 1
constexpr float kBallMass = 0.05f;

// Adds the steering input of a character to its object.
using InputFactory = std::function<ISnowBallInput&(engine::GameObject&)>;

// A character's body under parent, named name: rigid body, collider, tag "Player", the push reach, the hold anchor,
// the ball holder and the input addInput adds (a plain steering input when none is given).
engine::GameObject& Character(engine::Transform* parent, const std::string& name, const InputFactory& addInput = {});

// One pooled snowball: tag "SnowBall", rigid body and sphere collider, the crash-effect point as its first child
// and the visible model.
engine::GameObject& SnowBall(engine::Transform* parent);

}  // namespace CharacterPrefabs

#pragma once

namespace engine {
class GameObject;
}

// The steering arrow on the in-game display: a ring near the bottom of the screen whose arrow turns to the
// human's steering direction and slides out with its length.
void BuildSteeringArrow(engine::GameObject& human);

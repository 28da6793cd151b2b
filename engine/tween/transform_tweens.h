#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

// Tweens of a transform; each has the transform as its target. The per-axis forms write only their axis, so
// tweens of different axes of one transform run side by side.
namespace tween {

Tween Move(Transform& t, const Vector3& to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween LocalMove(Transform& t, const Vector3& to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);

Tween Scale(Transform& t, float to, float duration);  // uniform
Tween Scale(Transform& t, const Vector3& to, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);

// Euler angles in degrees.
Tween Rotate(Transform& t, const Vector3& to, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& t, const Vector3& to, float duration, RotateMode mode = RotateMode::Shortest);

// Hops along the y axis (of the world, or of the parent for the local form) while moving to the end: each of the
// jumps rises jumpPower above the straight path at its middle. The easing applies to the straight path.
Tween Jump(Transform& t, const Vector3& to, float jumpPower, int jumps, float duration);
Tween LocalJump(Transform& t, const Vector3& to, float jumpPower, int jumps, float duration);

// Shakes about the start value and comes back to it: about vibrato points per second, each on the far side of the
// last, turned by up to randomness degrees, at strength per axis (fading to nothing with fadeOut). A strength with
// no z, as the single-number form of ShakePosition gives, shakes in the x-y plane only (screen elements). Position
// and scale shake in local space, rotation by Euler degrees.
Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

}  // namespace tween
}  // namespace engine

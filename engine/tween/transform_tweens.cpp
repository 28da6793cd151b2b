#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_manager.h"

namespace engine::tween {

using detail::TweenCore;
using detail::TweenKind;
using detail::TweenMode;
using detail::TweenProperty;

namespace {

constexpr uint8_t kX = 1;
constexpr uint8_t kY = 2;
constexpr uint8_t kZ = 4;
constexpr uint8_t kXYZ = kX | kY | kZ;

Tween Make(Transform& t, TweenProperty property, TweenMode mode, const Vector3& input, uint8_t mask, float duration,
           TweenCore** out = nullptr) {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        Log::Error("Tween: no tween manager is running; the tween is ignored");
        return {};
    }
    TweenCore* c = nullptr;
    const TweenId id = m->Create(c, TweenKind::Tweener);
    c->property = property;
    c->mode = mode;
    c->transform = &t;
    c->target = Ref<Object>(&t);
    c->hasTarget = true;
    c->input = Vector4(input, 0);
    c->axisMask = mask;
    c->duration = std::max(0.0f, duration);
    if (out) {
        *out = c;
    }
    return Tween(id);
}

Vector3 Axis(int axis, float v) {
    Vector3 r(0);
    r[axis] = v;
    return r;
}

Tween Shake(Transform& t, TweenProperty property, float duration, const Vector3& strength, int vibrato,
            float randomness, bool snapping, bool fadeOut) {
    TweenCore* c = nullptr;
    Tween tween = Make(t, property, TweenMode::Shake, Vector3(0), kXYZ, duration, &c);
    if (c) {
        c->shakeStrength = strength;
        c->vibrato = std::max(vibrato, 1);
        c->randomness = std::clamp(randomness, 0.0f, 180.0f);
        c->snapping = snapping;
        c->fadeOut = fadeOut;
        c->shakePoints = std::max(2, static_cast<int>(std::lround(c->vibrato * std::max(duration, 0.0f))));
        c->shakeSeed = Random::Next();
    }
    return tween;
}

}  // namespace

Tween Move(Transform& t, const Vector3& to, float d) {
    return Make(t, TweenProperty::Position, TweenMode::Lerp, to, kXYZ, d);
}
Tween MoveX(Transform& t, float to, float d) {
    return Make(t, TweenProperty::Position, TweenMode::Lerp, Axis(0, to), kX, d);
}
Tween MoveY(Transform& t, float to, float d) {
    return Make(t, TweenProperty::Position, TweenMode::Lerp, Axis(1, to), kY, d);
}
Tween MoveZ(Transform& t, float to, float d) {
    return Make(t, TweenProperty::Position, TweenMode::Lerp, Axis(2, to), kZ, d);
}
Tween LocalMove(Transform& t, const Vector3& to, float d) {
    return Make(t, TweenProperty::LocalPosition, TweenMode::Lerp, to, kXYZ, d);
}
Tween LocalMoveX(Transform& t, float to, float d) {
    return Make(t, TweenProperty::LocalPosition, TweenMode::Lerp, Axis(0, to), kX, d);
}
Tween LocalMoveY(Transform& t, float to, float d) {
    return Make(t, TweenProperty::LocalPosition, TweenMode::Lerp, Axis(1, to), kY, d);
}
Tween LocalMoveZ(Transform& t, float to, float d) {
    return Make(t, TweenProperty::LocalPosition, TweenMode::Lerp, Axis(2, to), kZ, d);
}

Tween Scale(Transform& t, float to, float d) {
    return Scale(t, Vector3(to), d);
}
Tween Scale(Transform& t, const Vector3& to, float d) {
    return Make(t, TweenProperty::LocalScale, TweenMode::Lerp, to, kXYZ, d);
}
Tween ScaleX(Transform& t, float to, float d) {
    return Make(t, TweenProperty::LocalScale, TweenMode::Lerp, Axis(0, to), kX, d);
}
Tween ScaleY(Transform& t, float to, float d) {
    return Make(t, TweenProperty::LocalScale, TweenMode::Lerp, Axis(1, to), kY, d);
}
Tween ScaleZ(Transform& t, float to, float d) {
    return Make(t, TweenProperty::LocalScale, TweenMode::Lerp, Axis(2, to), kZ, d);
}

Tween Rotate(Transform& t, const Vector3& to, float d, RotateMode mode) {
    return Make(t, TweenProperty::Rotation, mode == RotateMode::Shortest ? TweenMode::Slerp : TweenMode::EulerLerp, to,
                kXYZ, d);
}
Tween LocalRotate(Transform& t, const Vector3& to, float d, RotateMode mode) {
    return Make(t, TweenProperty::LocalRotation, mode == RotateMode::Shortest ? TweenMode::Slerp : TweenMode::EulerLerp,
                to, kXYZ, d);
}

Tween Jump(Transform& t, const Vector3& to, float jumpPower, int jumps, float d) {
    TweenCore* c = nullptr;
    Tween tween = Make(t, TweenProperty::Position, TweenMode::Jump, to, kXYZ, d, &c);
    if (c) {
        c->jumpPower = jumpPower;
        c->jumps = std::max(jumps, 1);
    }
    return tween;
}
Tween LocalJump(Transform& t, const Vector3& to, float jumpPower, int jumps, float d) {
    TweenCore* c = nullptr;
    Tween tween = Make(t, TweenProperty::LocalPosition, TweenMode::Jump, to, kXYZ, d, &c);
    if (c) {
        c->jumpPower = jumpPower;
        c->jumps = std::max(jumps, 1);
    }
    return tween;
}

Tween ShakePosition(Transform& t, float d, const Vector3& strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    return Shake(t, TweenProperty::LocalPosition, d, strength, vibrato, randomness, snapping, fadeOut);
}
Tween ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    return ShakePosition(t, d, Vector3(strength, strength, 0), vibrato, randomness, snapping, fadeOut);
}
Tween ShakeRotation(Transform& t, float d, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, TweenProperty::LocalRotation, d, strength, vibrato, randomness, false, fadeOut);
}
Tween ShakeScale(Transform& t, float d, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, TweenProperty::LocalScale, d, strength, vibrato, randomness, false, fadeOut);
}

}  // namespace engine::tween

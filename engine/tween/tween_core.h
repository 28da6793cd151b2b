#pragma once

// The pooled state of one tween or sequence. Private to engine/tween: everything else goes through the handles.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

namespace detail {

constexpr uint32_t kNoTween = 0xffffffffu;

enum class TweenKind : uint8_t { Tweener, Sequence, Callback };

// What a tweener writes.
enum class TweenProperty : uint8_t { Custom, LocalPosition, Position, LocalScale, LocalRotation, Rotation };

// How a tweener turns its eased fraction into a value.
enum class TweenMode : uint8_t { Lerp, Slerp, EulerLerp, Jump, Shake };

struct SequenceItem {
    uint32_t index;
    uint32_t generation;
    double start;  // on the sequence's timeline, seconds
    double span;   // the item's delay plus its loops, fixed when added
};

struct TweenCore {
    uint32_t generation = 1;
    bool inUse = false;
    TweenKind kind = TweenKind::Tweener;
    uint32_t parent = kNoTween;  // the sequence it belongs to

    // Settings.
    Ref<Object> target;
    bool hasTarget = false;
    double delay = 0;
    double duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    bool relative = false;
    bool unscaled = false;
    bool autoKill = true;
    bool paused = false;

    // Playback.
    double elapsed = 0;  // top level: seconds advanced, delay included
    int loop = 0;        // loops finished
    bool started = false;
    bool complete = false;
    double lastTimeline = -1;       // a sequence's previous timeline position; -1 before a loop's first step

    // Tweener.
    TweenProperty property = TweenProperty::Custom;
    TweenMode mode = TweenMode::Lerp;
    uint8_t axisMask = 0xf;  // bit i: component i is written
    Transform* transform = nullptr;
    Vector4 input{0};  // the end value (or offset, when relative) as given
    Vector4 start{0};
    Vector4 end{0};
    Quaternion startRotation{1, 0, 0, 0};
    Quaternion endRotation{1, 0, 0, 0};

    // Jump: height of each hop and their number.
    float jumpPower = 0;
    int jumps = 1;

    // Callbacks, and a custom value's access; after the fields every step reads.
    std::function<void()> onUpdate;
    std::function<void()> onStart;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<Vector4()> getter;
    std::function<void(const Vector4&)> setter;

    // Shake: per-axis strength, points per second, how far each point may turn from the opposite of the last
    // (degrees), whole-number offsets, strength fading to zero.
    Vector3 shakeStrength{0};
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;
    int shakePoints = 0;
    uint64_t shakeSeed = 0;
    int shakeCachedPoint = -1;  // the last point generated, with the generator state after it
    uint64_t shakeRng = 0;
    Vector3 shakeDirection{0};
    Vector3 shakeFrom{0};
    Vector3 shakeTo{0};

    // Sequence.
    std::vector<SequenceItem> items;
    double lastItemStart = 0;
};

}  // namespace detail
}  // namespace engine

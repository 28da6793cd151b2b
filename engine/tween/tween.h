#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

// Tweens move values over time: transform shortcuts in transform_tweens.h, any value through tween::To.
//
//   tween::Scale(button.transform(), 1, 0.4f).SetEase(Ease::OutBack).OnComplete([this] { ShowNext(); });
//   Sequence::Create()
//       .Append(tween::LocalMoveY(icon, 25, 0.4f).SetRelative().SetEase(Ease::OutQuart))
//       .Append(tween::LocalMoveY(icon, -25, 0.4f).SetRelative().SetEase(Ease::InQuart))
//       .SetLoops(-1);
//   tween::Kill(icon);  // every tween of icon, the sequence included
//
// A TweenManager must be running (see tween_manager.h).

namespace engine {

// How a looping tween starts its next loop: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

// How a rotation tween turns: along the shortest arc to the end rotation, or through the Euler angles as given, so
// that a turn to 360 degrees spins once round.
enum class RotateMode { Shortest, Beyond360 };

// Names a tween or sequence in the running tween manager; stale once the tween is killed.
struct TweenId {
    uint32_t manager = 0;
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

// The settings and controls every tween and sequence has. A handle is a value: copies name the same tween, and a
// handle to a killed tween reads as inactive and ignores every call.
//
// Timing. A tween advances once per frame, after the frame's Update and routines, by the frame's game time (or
// real time when SetUpdate(true)). A tween created outside the advance takes its first step in the next one, with
// that frame's whole delta; one created inside a tween callback takes its first step in the next frame. Its delay
// is counted first; when the delay is over the tween reads its start value, and it reaches its end value in the
// first advance at which the time past the delay is at least its duration (times its loops).
//
// Callbacks of one advance, in order: OnStart (once, when the delay is over and the start value is read),
// OnStepComplete for every loop finished before the last, OnUpdate (after the value is written), then at the very
// end OnStepComplete, OnComplete and, unless SetAutoKill(false), OnKill. Kill and Complete may be called from any
// callback. A tween whose target is destroyed stops without any further callback, since its callbacks commonly
// belong to that target.
template <typename Self>
class TweenHandle {
public:
    TweenId Id() const { return id; }
    bool IsActive() const;                           // not killed
    bool IsPlaying() const;                          // active, not paused and not yet complete
    bool IsComplete() const;                         // reached its end (only seen with SetAutoKill(false))
    float Duration(bool includeLoops = true) const;  // without the delay; infinite loops count once
    float Elapsed() const;                           // time advanced so far, delay included
    int CompletedLoops() const;

    Self& SetEase(Ease ease);
    Self& SetDelay(float seconds);
    // loops -1 repeats for ever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value read when the tween starts.
    Self& SetRelative(bool relative = true);
    // true: advance on real time, untouched by the time scale.
    Self& SetUpdate(bool unscaled);
    // false: a complete tween stays, at its end, until killed.
    Self& SetAutoKill(bool autoKill);
    // The object this tween belongs to: killed with tween::Kill(target), stopped when the target is destroyed.
    Self& SetTarget(Object& target);

    Self& OnStart(std::function<void()> callback);
    Self& OnUpdate(std::function<void()> callback);
    Self& OnStepComplete(std::function<void()> callback);
    Self& OnComplete(std::function<void()> callback);
    Self& OnKill(std::function<void()> callback);

    // With complete, the tween first jumps to its end and raises OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end (for endless loops: the end of the current loop) and completes.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start (values included) and playing again; the delay counts again.
    void Restart();

protected:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id(id) {}
    TweenId id;
};

// A single tween: one value moving from a start to an end over a duration.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenHandle(id) {}
};

// A timeline of tweens, intervals and callbacks, itself a tween (it can loop, be delayed, nested, killed).
// Its default easing is linear. Items are added before its first step; a tween added to a sequence is controlled by
// it from then on (its own Kill, Pause and timing settings are ignored). A sequence without a target of its own
// takes the target of the first tween added, so killing that target's tweens kills the sequence too; it stops when
// the target of any of its tweens is destroyed.
// Callbacks on the timeline run when its position passes them, in either direction (a yoyo loop passes them back).
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenHandle(id) {}
    static Sequence Create();

    Sequence& Append(const Tween& tween);  // at the end of the timeline
    Sequence& Join(const Tween& tween);    // at the start of the item added last
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Prepend(const Tween& tween);  // at the start, everything else moves later
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    operator Tween() const { return Tween(id); }  // NOLINT: a sequence nests where a tween does
};

// How a value type is carried through a tween: packed into four floats, interpolated component-wise, unpacked.
// Specialise it to tween a type of your own with tween::To.
template <typename T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static Vector4 Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const Vector4& v) { return v.x; }
};
template <>
struct TweenValue<int> {
    static Vector4 Pack(int v) { return {static_cast<float>(v), 0, 0, 0}; }
    static int Unpack(const Vector4& v) { return math::RoundToInt(v.x); }
};
template <>
struct TweenValue<Vector2> {
    static Vector4 Pack(const Vector2& v) { return {v, 0, 0}; }
    static Vector2 Unpack(const Vector4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<Vector3> {
    static Vector4 Pack(const Vector3& v) { return {v, 0}; }
    static Vector3 Unpack(const Vector4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<Color> {
    static Vector4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
};
template <>
struct TweenValue<Vector4> {
    static Vector4 Pack(const Vector4& v) { return v; }
    static Vector4 Unpack(const Vector4& v) { return v; }
};

namespace tween {

// The generic tween every shortcut builds on: reads the start through getter when it starts, writes every step
// through setter. Without a manager running, it logs an error and returns an inactive handle.
Tween ToPacked(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter, const Vector4& end,
               float duration);

// A tween of any value type with a TweenValue, e.g.
//   tween::To([&] { return image.fillAmount(); }, [&](float v) { image.SetFillAmount(v); }, 1.0f, 0.5f)
//       .SetTarget(image);
template <typename T, typename Getter, typename Setter>
requires std::is_invocable_r_v<T, Getter> && std::is_invocable_v<Setter, T> Tween To(Getter getter, Setter setter,
                                                                                     const T& end, float duration) {
    return ToPacked([getter = std::move(getter)]() -> Vector4 { return TweenValue<T>::Pack(getter()); },
                    [setter = std::move(setter)](const Vector4& v) { setter(TweenValue<T>::Unpack(v)); },
                    TweenValue<T>::Pack(end), duration);
}

// A value from one number to another, handed to onStep at every step.
Tween Float(float from, float to, float duration, std::function<void(float)> onStep);
// The same, rounded to whole numbers (halves to even).
Tween Int(int from, int to, float duration, std::function<void(int)> onStep);
// Runs callback once, seconds from now.
Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false);

// Every active tween and sequence whose target is target (tweens inside a sequence are the sequence's).
int Kill(const Object& target, bool complete = false);
int Complete(const Object& target);
int Pause(const Object& target);
int Play(const Object& target);
bool IsTweening(const Object& target);
int KillAll(bool complete = false);
// Top-level tweens and sequences alive (playing, paused or waiting); tweens inside a sequence are not counted.
int ActiveCount();

}  // namespace tween

extern template class TweenHandle<Tween>;
extern template class TweenHandle<Sequence>;

}  // namespace engine

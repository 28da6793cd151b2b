#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/tween/tween.h"

namespace engine {

namespace detail {
struct TweenCore;
enum class TweenKind : uint8_t;
}  // namespace detail

// What tween::Kill and its siblings do to each tween of a target.
enum class TargetAction { Kill, Complete, Pause, Play, Count };

// Runs every tween of the program: add it to the loop and it advances them after each frame's Update and routines.
// Whoever builds the loop owns one; while it lives it is the manager new tweens join. Tweens live in a pool that is
// reused, so a steady frame of running tweens allocates nothing. Tweens advance in the order they were created, so
// of several tweens writing one value the one created later wins.
class TweenManager final : public FrameSystem {
public:
    // initialCapacity tweens are allocated up front.
    explicit TweenManager(int initialCapacity = 256);
    // Drops every tween without calling it back, and hands "current" back to the manager before it.
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager* Current();

    void AdvanceTweens() override;
    // One advance by the given game and real time; what AdvanceTweens does with the frame clock.
    void Advance(float scaledSeconds, float unscaledSeconds);

    int ActiveCount() const;  // top-level tweens and sequences alive
    int PoolSize() const { return static_cast<int>(slots.size()); }

    // For the handles and the shortcuts of engine/tween.
    detail::TweenCore* Find(TweenId id);
    TweenId Create(detail::TweenCore*& core, detail::TweenKind kind);
    TweenId IdOf(uint32_t index) const;
    void Kill(TweenId id, bool complete);
    void Complete(TweenId id);
    void Restart(TweenId id);
    // Moves a fresh tween into a sequence's timeline at the given time; false (with a warning) when it cannot.
    bool Nest(TweenId sequence, TweenId child, double at, bool isJoin, bool prepend);
    int ForTarget(const Object& target, TargetAction action, bool complete);
    int KillAll(bool complete);

private:
    detail::TweenCore& Core(uint32_t index) { return *slots[index]; }
    bool Alive(uint32_t index, uint32_t generation) const;
    void Step(uint32_t index, double dt);
    bool TargetsAlive(detail::TweenCore& core);
    // Moves a tween to time t past its delay, firing its callbacks; false when it was killed meanwhile.
    bool Goto(uint32_t index, double t, bool forceFinish);
    bool ApplyAt(uint32_t index, int loop, double position);  // writes the values of that loop and position
    bool MoveTimeline(uint32_t index, double to);
    bool ChildGoto(uint32_t child, double t);
    void Rewind(uint32_t index);
    void Startup(detail::TweenCore& core);
    void ApplyValue(detail::TweenCore& core, float eased, float linear);
    Vector3 ShakeOffset(detail::TweenCore& core, float eased);
    bool Fire(uint32_t index, std::function<void()> detail::TweenCore::*callback);
    void KillCore(uint32_t index, bool fireOnKill);
    void CompleteCore(uint32_t index);
    void Release(uint32_t index);

    uint32_t serial;
    std::vector<std::unique_ptr<detail::TweenCore>> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> deferredFree;  // killed during an advance; reused after it
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };
    std::vector<Entry> active;  // top-level tweens in creation order
    bool advancing = false;
    int silent = 0;  // > 0 while rewinding: values move, callbacks stay quiet
    TweenManager* previous = nullptr;
};

}  // namespace engine

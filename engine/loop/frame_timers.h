#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Callbacks run on the main thread after a number of frames or an amount of game or real time.
// The loop ticks them once per frame, after the routines of the frame.
class FrameTimers {
public:
    using Id = uint64_t;

    // frames 1 runs at the next tick; 0 or less runs at the next tick too.
    static Id AfterFrames(int frames, std::function<void()> callback);
    // Runs at the first tick at which the game time (or the real time when unscaled) has advanced by seconds.
    static Id AfterSeconds(double seconds, std::function<void()> callback, bool unscaled = false);
    static void Cancel(Id id);
    static void Tick();
    static void Clear();
    static size_t Pending();
};

}  // namespace engine

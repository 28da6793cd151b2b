#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// The frame clock. The loop owns it and writes it; everything else reads it.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;     // one physics step, in game time
    static constexpr float kMaximumDeltaTime = 0.333f;  // game time caught up per frame at most

    // Inside a physics step it is the step's length, as the engine the game was written for does.
    static float DeltaTime() { return state.inFixedStep ? kFixedDeltaTime : state.deltaTime; }
    static float UnscaledDeltaTime() { return state.unscaledDeltaTime; }
    static double TimeAsDouble() { return state.time; }
    static float GameTime() { return static_cast<float>(state.inFixedStep ? state.fixedTime : state.time); }
    static float UnscaledTime() { return static_cast<float>(state.unscaledTime); }
    static double UnscaledTimeAsDouble() { return state.unscaledTime; }
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    // Game time at the start of the current physics step (or of the last one, outside steps).
    static float FixedTime() { return static_cast<float>(state.fixedTime); }
    static double FixedTimeAsDouble() { return state.fixedTime; }
    static float TimeScale() { return state.timeScale; }
    static void SetTimeScale(float scale) { state.timeScale = scale < 0 ? 0 : scale; }
    static int64_t FrameCount() { return state.frameCount; }
    static bool InFixedStep() { return state.inFixedStep; }

    // For the loop and for tests that start a fresh clock.
    static TimeState& Mutable() { return state; }
    static void Reset() { state = TimeState{}; }

private:
    static inline TimeState state{};
};

}  // namespace engine

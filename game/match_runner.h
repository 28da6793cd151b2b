#pragma once

#include <functional>
#include <string>

namespace engine {
class Loop;
}

// Plays whole matches headless from the title screen through the result and back, the human steered in slow
// circles by the debug steering, and reports each match as one JSON line. The matching, countdown, success and
// result screens are not in the game yet: the runner makes their shifts where they would.
class MatchRunner {
public:
    // Frame length (seconds of game time), and the longest a match may run before it is given up as lost.
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    static constexpr float MaxMatchSeconds = 300;
    // Waits the screens would make: the title's settling, the countdown, the success display (seconds).
    static constexpr float TitleWaitSeconds = 30;
    static constexpr float CountDownSeconds = 3;
    static constexpr float SuccessSeconds = 3;
    static constexpr float LoseSeconds = 2;

    explicit MatchRunner(engine::Loop& loop) : loop(loop) {}

    // Steers the human's character by the debug steering from now on.
    static void UseDebugSteering();
    // Plays count matches; each report line goes to report. False when the title never came.
    bool Play(int count, const std::function<void(const std::string&)>& report);
    // Frames run so far.
    long Frames() const { return frames; }

private:
    void RunSeconds(float seconds);
    template <typename Predicate>
    bool RunUntil(Predicate done, float maxSeconds);

    engine::Loop& loop;
    long frames = 0;
};

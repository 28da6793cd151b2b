#pragma once

#include <functional>
#include <string>

namespace engine {
class Button;
class Loop;
}  // namespace engine

// Plays whole matches headless as a player would: it presses the title's start button and the result's continue
// button (or the lottery's) with pointer events at their places, puts off the rating prompt the same way, and
// steers the human with the bots' own attack behaviour, aimed at the nearest opponent. Each match is reported as
// one JSON line.
class MatchRunner {
  public:
    // Frame length (seconds of game time), and the longest a match may run before it is given up as lost.
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    static constexpr float MaxMatchSeconds = 300;
    // Beyond the remote configuration's own time-out, so a fetch that times out still reaches the title.
    static constexpr float TitleMarginSeconds = 30;
    // The longest the title's start button, the matching and countdown, the way to the result, a result's buttons
    // and the way back to the title may take (seconds of game time).
    static constexpr float ButtonWaitSeconds = 30;
    static constexpr float ToGameSeconds = 30;
    static constexpr float ToResultSeconds = 30;
    static constexpr float ToTitleSeconds = 30;
    // A button is pressed once it has stood this long, its pop-in done (seconds).
    static constexpr float SettleSeconds = 0.5f;
    // Presses on the title (popups answered, the start button) before a match is given up.
    static constexpr int MaxTitleAttempts = 8;
    // The longest one frame waits for the SDK workers' due answers (real seconds).
    static constexpr double WorkerWaitSeconds = 2;

    explicit MatchRunner(engine::Loop& loop) : loop(loop) {}

    // Steers the human's character by the bots' attack behaviour from now on.
    static void UseAttackSteering();
    // Plays count matches; each report line goes to report. False when a screen never came.
    bool Play(int count, const std::function<void(const std::string&)>& report);
    // Frames run so far.
    long Frames() const { return frames; }

  private:
    // One frame, after the answers the SDK workers owe by then.
    void Frame();
    void RunSeconds(float seconds);
    template <typename Predicate>
    bool RunUntil(Predicate done, float maxSeconds);
    bool WaitForTitle();
    // Presses and releases the pointer at the middle of the button, a frame each.
    void Press(const engine::Button& button);
    // Puts off the rating prompt when it stands over the title.
    void DismissRatingPrompt();
    bool StartMatch();
    bool LeaveResult();

    engine::Loop& loop;
    long frames = 0;
};

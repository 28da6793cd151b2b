#include "game/match_runner.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/time/time.h"
#include "match/actors/ball_holder_controller.h"
#include "match/ai/debug_ai_controller.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"

namespace {

using S = StateManager;

}  // namespace

void MatchRunner::UseDebugSteering() {
    BallHolderController* human = GameRuleController::Instance().Player();
    if (!human) return;
    human->input = &human->gameObject().AddComponent<DebugAIController>();
}

void MatchRunner::RunSeconds(float seconds) {
    const long n = std::lround(seconds / FrameSeconds);
    for (long i = 0; i < n; ++i, ++frames) loop.Frame(FrameSeconds);
}

template <typename Predicate>
bool MatchRunner::RunUntil(Predicate done, float maxSeconds) {
    const long n = std::lround(maxSeconds / FrameSeconds);
    for (long i = 0; i < n && !done(); ++i, ++frames) loop.Frame(FrameSeconds);
    return done();
}

bool MatchRunner::Play(int count, const std::function<void(const std::string&)>& report) {
    if (!RunUntil([] { return S::Current() == &S::Title; }, TitleWaitSeconds)) {
        engine::Log::Error("matches: the title screen never came");
        return false;
    }
    ScoreManager& score = ScoreManager::Instance();
    GameRuleController& rules = GameRuleController::Instance();
    // The finishing order by name, heard as it is made: a bot's object goes 2 s after its fall.
    std::vector<std::string> finishing;
    const auto listener = score.OnAddPlayerName.AddListener([&finishing](engine::GameObject& object) {
        const auto* character = object.GetComponent<BallHolderController>();
        finishing.push_back(character ? character->PlayerName : object.name());
    });
    for (int match = 1; match <= count; ++match) {
        finishing.clear();
        S::Instance().ShiftTo(S::Matching);
        RunSeconds(FrameSeconds * 2);  // the matching display, when off, moves on two frames later
        S::Instance().ShiftTo(S::CountDown);
        RunSeconds(CountDownSeconds);
        S::Instance().ShiftTo(S::Game);
        const float start = engine::Time::GameTime();
        const bool ended = RunUntil([] { return S::Current() != &S::Game; }, MaxMatchSeconds);
        const float seconds = engine::Time::GameTime() - start;
        if (!ended) {
            engine::Log::Warning("matches: a match ran out of time and is given up as lost");
            S::Instance().ShiftTo(S::LosePlayer);
        }
        const bool won = S::Current() == &S::Success;
        RunSeconds(won ? SuccessSeconds : LoseSeconds);
        if (won) S::Instance().ShiftTo(S::Result);
        RunSeconds(FrameSeconds * 2);  // the score keeper computes the experience as the result starts

        engine::Json line{{"match", match},
                          {"won", won},
                          {"order", score.playerOrder},
                          {"players", rules.PlayerNum()},
                          {"finishing", finishing},
                          {"knockouts", score.KillPerOneGame()},
                          {"experience", score.currentExp},
                          {"rank", score.Rank()},
                          {"seconds", std::round(static_cast<double>(seconds) * 100) / 100},
                          {"timedOut", !ended}};
        report(line.dump());
        S::Instance().ShiftTo(S::Back);
        RunSeconds(FrameSeconds);
    }
    score.OnAddPlayerName.RemoveListener(listener);
    return true;
}

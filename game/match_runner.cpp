#include "game/match_runner.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/json/json.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "framework/remote_config/remote_config_manager.h"
#include "match/actors/ball_holder_controller.h"
#include "match/ai/ai_input_wrapper.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "progression/lottery/lottery_meter_window.h"
#include "screens/popups/rank_up_popup.h"
#include "screens/result/result_ui.h"
#include "screens/title/title_ui.h"
#include "sdk/worker.h"
#include "services/rating/rate_dialog.h"
#include "services/rating/rate_manager.h"

namespace {

using S = StateManager;

// A button a player could press now: shown, usable, grown to its size.
bool Pressable(const engine::Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->IsInteractable() &&
           button->transform().localScale().x >= 1.0f;
}

// The title's start button of the layout in force.
engine::Button* StartButton() {
    if (!TitleUI::IsInstantiated())
        return nullptr;
    TitleUI& title = TitleUI::Instance();
    if (engine::Button* next = title.StartButton.Get(); next && next->gameObject().activeInHierarchy())
        return next;
    engine::GameObject* old = title.OldUI.Get();
    if (!old)
        return nullptr;
    for (int i = 0; i < old->transform().childCount(); ++i) {
        engine::GameObject& child = old->transform().GetChild(i)->gameObject();
        if (child.name() == TitleUI::OldStartButtonName)
            return child.GetComponent<engine::Button>();
    }
    return nullptr;
}

// What leads on from the result now: a continue button, or the lottery's reward button (else its next button).
engine::Button* ResultButton() {
    ResultUI* result = ResultUI::Find();
    if (!result)
        return nullptr;
    for (engine::Button* button : {result->ContinueButton.Get(), result->ContinueButtonNew.Get()}) {
        if (Pressable(button))
            return button;
    }
    LotteryMeterWindow* lottery = result->LotteryMeterWindow.Get();
    if (!lottery || !lottery->gameObject().activeInHierarchy() || lottery->Paid())
        return nullptr;
    if (Pressable(lottery->rewardButton.Get()))
        return lottery->rewardButton.Get();
    if (Pressable(lottery->nextButton.Get()))
        return lottery->nextButton.Get();
    return nullptr;
}

// The rank-up popup's close button while the popup stands over the title.
engine::Button* RankUpCloseButton() {
    if (!RankUpPopup::IsInstantiated())
        return nullptr;
    RankUpPopup& popup = RankUpPopup::Instance();
    if (!popup.gameObject().activeInHierarchy())
        return nullptr;
    engine::Transform* close = popup.transform().Find("CloseButton");
    return close ? close->gameObject().GetComponent<engine::Button>() : nullptr;
}

bool RatingPromptShown() {
    auto* dialog = Corvane::Store::Rate::RateManager::Instance().Dialog();
    return dialog && dialog->gameObject().activeInHierarchy();
}

}  // namespace

void MatchRunner::UseAttackSteering() {
    BallHolderController* human = GameRuleController::Instance().Player();
    if (!human)
        return;
    auto& steering = human->gameObject().AddComponent<AIInputWrapper>();
    steering.ChangeAI(AIInputWrapper::AiType::AttackPlayer);
    human->input = &steering;
}

void MatchRunner::Frame() {
    // The frames run far faster than real time while the SDK workers answer on real time: each frame first takes
    // the answers then due, so a fetch, an ad or a time-out ends as it would in a played run, the same every run.
    sdk::Worker::WaitIdle(WorkerWaitSeconds);
    loop.Frame(FrameSeconds);
    ++frames;
}

void MatchRunner::RunSeconds(float seconds) {
    const long n = std::lround(seconds / FrameSeconds);
    for (long i = 0; i < n; ++i)
        Frame();
}

template <typename Predicate>
bool MatchRunner::RunUntil(Predicate done, float maxSeconds) {
    const long n = std::lround(maxSeconds / FrameSeconds);
    for (long i = 0; i < n && !done(); ++i)
        Frame();
    return done();
}

bool MatchRunner::WaitForTitle() {
    const float most = Corvane::RemoteConfig::RemoteConfigManager::DefaultTimeout.ToTotalSeconds() + TitleMarginSeconds;
    return RunUntil([] { return S::Current() == &S::Title; }, most);
}

void MatchRunner::Press(const engine::Button& button) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&button.transform());
    if (!rect)
        return;
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::Input::FeedPointerDown(at);
    Frame();
    engine::Input::FeedPointerUp(at);
    Frame();
}

void MatchRunner::DismissRatingPrompt() {
    auto* dialog = Corvane::Store::Rate::RateManager::Instance().Dialog();
    if (!dialog || !dialog->gameObject().activeInHierarchy())
        return;
    // The dialog ignores taps for a moment after it shows; then a tap on its background, away from the stars.
    RunSeconds(dialog->waitTapDuration);
    const engine::PlatformValues& screen = engine::Platform::Values();
    const engine::Vector2 corner{screen.screenWidth * 0.1f, screen.screenHeight * 0.1f};
    engine::Input::FeedPointerDown(corner);
    Frame();
    engine::Input::FeedPointerUp(corner);
    Frame();
}

bool MatchRunner::StartMatch() {
    // What stands over the title (the rating prompt, the rank-up popup) is answered first, as a player would.
    for (int attempt = 0; attempt < MaxTitleAttempts; ++attempt) {
        if (!RunUntil([] { return Pressable(StartButton()) || Pressable(RankUpCloseButton()) || RatingPromptShown(); },
                      ButtonWaitSeconds)) {
            break;
        }
        RunSeconds(SettleSeconds);
        if (RatingPromptShown()) {
            DismissRatingPrompt();
        } else if (engine::Button* close = RankUpCloseButton(); Pressable(close)) {
            Press(*close);
        } else if (engine::Button* start = StartButton(); Pressable(start)) {
            Press(*start);
            if (RunUntil([] { return S::Current() != &S::Title; }, SettleSeconds) &&
                RunUntil([] { return S::Current() == &S::Game; }, ToGameSeconds)) {
                return true;
            }
        }
        RunSeconds(SettleSeconds);
    }
    engine::Log::Error("matches: the title's start button did not lead to a match");
    return false;
}

bool MatchRunner::LeaveResult() {
    // Presses whatever leads on until the result has ended; the lottery continues by itself once paid.
    for (int presses = 0; S::Current() == &S::Result; ++presses) {
        if (presses > 2 || !RunUntil([] { return S::Current() != &S::Result || ResultButton(); }, ButtonWaitSeconds)) {
            if (S::Current() != &S::Result)
                break;
            engine::Log::Error("matches: nothing on the result screen leads on");
            return false;
        }
        if (S::Current() != &S::Result)
            break;
        RunSeconds(SettleSeconds);
        if (engine::Button* button = ResultButton())
            Press(*button);
        RunUntil([] { return S::Current() != &S::Result; }, ButtonWaitSeconds / 3);
    }
    if (!RunUntil([] { return S::Current() == &S::Title; }, ToTitleSeconds)) {
        engine::Log::Error("matches: the result did not lead back to the title");
        return false;
    }
    return true;
}

bool MatchRunner::Play(int count, const std::function<void(const std::string&)>& report) {
    if (!WaitForTitle()) {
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
    bool ok = true;
    for (int match = 1; match <= count && ok; ++match) {
        finishing.clear();
        if (!StartMatch()) {
            ok = false;
            break;
        }
        const float start = engine::Time::GameTime();
        const bool ended = RunUntil([] { return S::Current() != &S::Game; }, MaxMatchSeconds);
        const float seconds = engine::Time::GameTime() - start;
        if (!ended) {
            engine::Log::Warning("matches: a match ran out of time and is given up as lost");
            S::Instance().ShiftTo(S::LosePlayer);
        }
        const bool won = S::Current() == &S::Success;
        if (!RunUntil([] { return S::Current() == &S::Result; }, ToResultSeconds)) {
            engine::Log::Error("matches: the match did not lead to the result");
            ok = false;
            break;
        }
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
        ok = LeaveResult();
    }
    score.OnAddPlayerName.RemoveListener(listener);
    return ok;
}

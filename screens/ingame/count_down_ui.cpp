/*
 * Runs the countdown before a match and the short one after half-time. The start of the CountDown
 * state leads to StartCountDown either directly or through the tutorial popup and its close
 * button; two seconds later a coroutine shifts to the Game state, whose start event shows "go" and
 * then hides the screen. The coroutines share the one handle running, so a new step first stops
 * the step before it. TempCountDown plays both texts by itself and shifts no state.
 */
#include "screens/ingame/count_down_ui.h"

#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "screens/ingame/in_game_ui.h"

namespace {

using engine::Ease;
using engine::Vector3;

// "Ready" stands 2 s of real time before the match starts; "go" stands 1 s of game time after it starts.
constexpr float kReadySeconds = 2.0f;
constexpr float kGoSeconds = 1.0f;
// The re-countdown after half-time hides "go" 3 s after it began, on real time.
constexpr float kTempCountDownSeconds = 3.0f;
// The tutorial popup's pops, seconds.
constexpr float kPopupOpenSeconds = 0.5f;
// Used both for the shrinking tween and for the wait in CloseTutorial, so "ready" appears just as
// the popup is gone.
constexpr float kPopupCloseSeconds = 0.6f;
constexpr float kCloseButtonGrowSeconds = 0.5f;
// The texts pop from this scale.
constexpr float kPopFrom = 0.1f;

void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}
void SetActive(engine::Transform* transform, bool active) {
    if (transform)
        transform->gameObject().SetActive(active);
}

}  // namespace

void CountDownUI::Start() {
    gameObject().SetActive(false);
    LangLocalizer::AddActiveChangeListener(*this, [this] { ApplyTexts(); });
    ApplyTexts();
    StateManager::CountDown.OnStart().Subscribe([this] { OnCountDownStart(); }).AddTo(subscriptions);
    StateManager::Game.OnStart().Subscribe([this] { OnGameStart(); }).AddTo(subscriptions);
    if (TutorialCloseButton)
        TutorialCloseButton->onClick.AddListener([this] { CloseTutorial(); });
}

void CountDownUI::OnDestroy() {
    // Both subscriptions capture this and must not outlive it.
    subscriptions.Dispose();
}

void CountDownUI::ApplyTexts() {
    if (textReady)
        textReady->SetText(LangLocalizer::Loc("countdown.ready"));
    if (textGo)
        textGo->SetText(LangLocalizer::Loc("countdown.go"));
}

void CountDownUI::OnCountDownStart() {
    gameObject().SetActive(true);
    SetActive(TutorialViewer.Get(), false);
    SetActive(GoText.Get(), false);
    // The popup is for players with fewer plays than the setting. With a setting of 1, a play
    // count of 0 gets the popup and a count of 1 goes straight to the countdown.
    if (ScoreManager::Instance().PlayCount() >= SettingManager::Instance().PlayCountToShowDetailedTutorial()) {
        StartCountDown();
        return;
    }
    // The HUD stays hidden behind the tutorial until the routine in CloseTutorial shows it again.
    InGameUI::Instance().gameObject().SetActive(false);
    SetActive(ReadyText.Get(), false);
    if (engine::Transform* popup = TutorialPopup.Get()) {
        popup->gameObject().SetActive(true);
        // A tween left from an earlier popup would keep writing the scale that is set next.
        engine::tween::Kill(*popup);
        popup->SetLocalScale(Vector3(0));
        engine::tween::Scale(*popup, 1, kPopupOpenSeconds).SetEase(Ease::OutBack);
    }
    // At scale 0 the button is active but can't be seen; ShowCloseButtonLater grows it.
    if (engine::Button* close = TutorialCloseButton.Get())
        close->transform().SetLocalScale(Vector3(0));
    StopCoroutine(running);
    running = StartCoroutine(ShowCloseButtonLater());
}

// Reveals the button and does nothing more, so the tutorial waits for the click without a limit.
engine::Routine CountDownUI::ShowCloseButtonLater() {
    co_await engine::SecondsRealtime{SettingManager::Instance().TimeToDisplayTutorialCloseButton()};
    if (engine::Button* close = TutorialCloseButton.Get()) {
        engine::tween::Scale(close->transform(), 1, kCloseButtonGrowSeconds).SetEase(Ease::OutBack);
    }
}

void CountDownUI::CloseTutorial() {
    if (engine::Transform* popup = TutorialPopup.Get()) {
        engine::tween::Kill(*popup);
        engine::tween::Scale(*popup, 0, kPopupCloseSeconds).SetEase(Ease::InBack);
    }
    // This also ends a pending ShowCloseButtonLater. A second click while the popup shrinks
    // restarts the wait instead of adding a second countdown.
    StopCoroutine(running);
    // The object comes in as a parameter, not as a capture: a coroutine keeps its parameters in
    // its own frame, while captures live in the lambda object, which is gone after this statement.
    running = StartCoroutine([](CountDownUI& self) -> engine::Routine {
        co_await engine::SecondsRealtime{kPopupCloseSeconds};
        InGameUI::Instance().gameObject().SetActive(true);
        self.StartCountDown();
    }(*this));
}

void CountDownUI::StartCountDown() {
    SetActive(TutorialViewer.Get(), true);
    SetActive(TutorialPopup.Get(), false);
    PopReady(false);
    StopCoroutine(running);
    running = StartCoroutine(CountDownToGame());
}

engine::Routine CountDownUI::CountDownToGame() {
    co_await engine::SecondsRealtime{kReadySeconds};
    // The shift leads to OnGameStart, which stops running while that may still be this coroutine,
    // so the shift has to stay the last step.
    StateManager::Instance().ShiftTo(StateManager::Game);
}

// The flag chooses the tween's clock: real time for the re-countdown, when the game is slowed, and
// game time for the normal one.
void CountDownUI::PopReady(bool unscaled) {
    engine::Transform* ready = ReadyText.Get();
    if (!ready)
        return;
    ready->gameObject().SetActive(true);
    engine::tween::Kill(*ready);
    ready->SetLocalScale(Vector3(kPopFrom));
    engine::tween::Scale(*ready, 1, 0.7f).SetEase(Ease::OutBack).SetUpdate(unscaled);
}

void CountDownUI::PopGo(bool unscaled) {
    // "Ready" is hidden even when there is no "go" object to take its place.
    SetActive(ReadyText.Get(), false);
    engine::GameObject* go = GoText.Get();
    if (!go)
        return;
    go->SetActive(true);
    engine::tween::Kill(go->transform());
    go->transform().SetLocalScale(Vector3(kPopFrom));
    engine::tween::Scale(go->transform(), 1, 0.3f).SetEase(Ease::OutBack).SetUpdate(unscaled);
}

void CountDownUI::OnGameStart() {
    // The match can also be started without the countdown screen having been shown (a test, a debug shortcut).
    gameObject().SetActive(true);
    PopGo(false);
    StopCoroutine(running);
    running = StartCoroutine(HideAfterGo());
}

engine::Routine CountDownUI::HideAfterGo() {
    // Game time, unlike the waits before the match, so a slowed match keeps "go" on screen longer.
    co_await engine::Seconds{kGoSeconds};
    SetActive(GoText.Get(), false);
    gameObject().SetActive(false);
}

void CountDownUI::TempCountDown() {
    gameObject().SetActive(true);
    SetActive(GoText.Get(), false);
    PopReady(true);
    StopCoroutine(running);
    running = StartCoroutine(TempCountDownRoutine());
}

engine::Routine CountDownUI::TempCountDownRoutine() {
    co_await engine::SecondsRealtime{kReadySeconds};
    PopGo(true);
    // "Ready" has taken 2 of the 3 seconds, so "go" gets the remaining one.
    co_await engine::SecondsRealtime{kTempCountDownSeconds - kReadySeconds};
    SetActive(GoText.Get(), false);
    gameObject().SetActive(false);
}

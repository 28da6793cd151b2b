#pragma once

#include "engine/core/game_object.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/core/singleton_behaviour.h"

// The screen of the countdown: "ready" pops in and 2 s later the match starts with "go". A player's first plays
// may get a tutorial popup first, which must be closed. After the half-time break the same screen runs a short
// re-countdown on real time while the game still stands.
class CountDownUI : public SingletonBehaviour<CountDownUI> {
  public:
    // Authored.
    engine::Ref<engine::Transform> ReadyText;
    engine::Ref<engine::GameObject> GoText;
    engine::Ref<engine::GameObject> TutorialViewer;
    engine::Ref<engine::Transform> TutorialPopup;
    engine::Ref<engine::Button> TutorialCloseButton;
    engine::Ref<engine::Text> textReady;
    engine::Ref<engine::Text> textGo;

    // The short re-countdown after half-time.
    void TempCountDown();

    void Start() override;
    void OnDestroy() override;

  private:
    void OnCountDownStart();
    void CloseTutorial();
    void StartCountDown();
    void OnGameStart();
    void PopReady(bool unscaled);
    void PopGo(bool unscaled);
    void ApplyTexts();
    engine::Routine ShowCloseButtonLater();
    engine::Routine CountDownToGame();
    engine::Routine HideAfterGo();
    engine::Routine TempCountDownRoutine();

    engine::RoutineHandle running;
    engine::rx::CompositeDisposable subscriptions;
};

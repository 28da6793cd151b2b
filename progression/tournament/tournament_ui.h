#pragma once

#include <array>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/singleton_behaviour.h"
#include "progression/tournament/tournament_manager.h"
#include "screens/widgets/effect_button.h"

// The tournament screen, shown while the state TournamentUI is current: the day's five rounds as panels joined by
// arrows, the prize, the window's countdown, and the buttons to start the next round, to restart an ended
// tournament with a rewarded ad, to claim the prize and to close.
class TournamentUI : public SingletonBehaviour<TournamentUI> {
  public:
    static constexpr float TimerSeconds = 1;
    // The prize model under its anchor: turned to show its face, canvas units per model unit.
    static constexpr engine::Vector3 RewardEuler{15, 150, -10};
    static constexpr float RewardScale = 50;

    // Authored.
    engine::Ref<engine::Button> StartButton;
    engine::Ref<engine::Button> ReStartButton;
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<EffectButton> GetRewardButton;
    engine::Ref<engine::GameObject> NormalReward;
    engine::Ref<engine::Text> timer;
    engine::Ref<engine::Transform> RewardAnchor;
    std::array<engine::Ref<engine::Image>, TournamentManager::RoundCount> RoundPanels;
    std::array<engine::Ref<engine::Image>, TournamentManager::RoundCount - 1> RoundArrows;
    std::array<engine::Ref<engine::Image>, TournamentManager::RoundCount> RoundCheckers;
    engine::Color DisablePanelColor;
    engine::Color ActiveArrowColor;
    engine::Color ActivePanelColor;
    engine::Color ClearedPanelColor;
    engine::Color ClearedFinalPanelColor;
    engine::Color ActiveClaimButtonColorBase;
    engine::Color ActiveClaimButtonColorCap;
    engine::Color DisableClaimButtonColorBase;
    engine::Color DisableClaimButtonColorCap;
    std::string spriteLocker;
    std::string spriteCheck;
    engine::Ref<engine::Text> textRound1;
    engine::Ref<engine::Text> textRound2;
    engine::Ref<engine::Text> textQuaterFinal;
    engine::Ref<engine::Text> textSemiFinal;
    engine::Ref<engine::Text> textFinal;
    engine::Ref<engine::Text> textPrize;
    engine::Ref<engine::Text> textClaim;
    engine::Ref<engine::Text> textStartButton;
    engine::Ref<engine::Text> textReStartButton;
    engine::Ref<engine::Text> textCloseButton;

    // Shows and fills the screen.
    void Open();
    // Hides the screen and stops its countdown.
    void Close();
    // Colours the round panels, arrows and checkers and chooses the start or the restart button.
    void UpdateStatus();
    bool TimerRunning() const { return static_cast<bool>(timerRoutine); }

    void Start() override;
    void OnDestroy() override;

  private:
    void ApplyLanguage();
    void OnClickStart();
    void OnClickReStart();
    void OnClickGetReward();
    void StartTimer();
    void StopTimer();
    // Shows the open tournament's invitation in place of a countdown.
    void ShowCanPlay();
    engine::Routine TimerUpdater();

    engine::RoutineHandle timerRoutine;
    bool timerEnded = false;
    engine::rx::CompositeDisposable subscriptions;
};

#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/core/singleton_behaviour.h"

class BallHolderController;
class DirectionGuide;
class IngamePraisePopup;
class NameAnchor;
class SnowBallGuide;

// The match HUD: a name label over every character and an edge arrow toward every opponent off screen, the kill
// pop and counter, the match clock, the half-time break with its offers and the revive
// offer. While the half-time panel or a revive advertisement waits it slows the game to a thousandth of its speed.
// The match asks it whether half-time has passed and whether a revive is left; snowballs get their caution markers
// from it.
class InGameUI : public SingletonBehaviour<InGameUI> {
  public:
    // The enciphered preference set once the free first revive of the level layout has been used.
    static constexpr const char* FirstReviveKey = "FirstRevive";
    // The game's speed while the half-time panel or a revive advertisement waits for the player.
    static constexpr float SlowTimeScale = 0.001f;

    // Authored.
    engine::Prefab nameAnchorTemplate;
    engine::Prefab directionGuideTemplate;
    engine::Prefab snowBallGuideTemplate;
    engine::Ref<BallHolderController> player;
    engine::Ref<engine::Camera> Camera;
    engine::Ref<engine::Text> scaleUpText;
    engine::Ref<engine::Text> killCountText;
    engine::Ref<IngamePraisePopup> praisePopup;
    engine::Ref<engine::GameObject> timerUI;
    engine::Ref<engine::Text> timerText;
    bool useCountUp = true;
    engine::Ref<engine::GameObject> ReviveUI;
    engine::Ref<engine::Button> ReviveAcceptButton;
    engine::Ref<engine::Text> TextReviveAcceptButton;
    engine::Ref<engine::Button> ReviveRejectButton;
    engine::Ref<engine::Text> TextReviveRejectButton;
    engine::Ref<engine::Text> TimeLimitText;
    engine::Ref<engine::GameObject> ReviveUIBackground;
    engine::Ref<engine::GameObject> HalftimeUI;
    engine::Ref<engine::Text> HalftimeTitle;
    engine::Ref<engine::Button> BiggerAcceptButton;
    engine::Ref<engine::Button> BiggerRejectButton;
    engine::Ref<engine::GameObject> HalftimeFloatUI;
    engine::Ref<engine::Text> HalftimeFloatTitleText;
    engine::Ref<engine::Text> HalftimeFloatCountdownText;

    // Rebuilds the name labels and arrows for a changed number of players.
    void ResetUI();
    // Whether the clock still shows more than half the match time.
    bool IsHalfTimeBefore() const;
    // Whether the clock still shows more than half the match time less ten seconds.
    bool IsHalfTimeBefore10Second() const;
    bool CanUseRevive() const { return canUseReviveTimes > 0; }
    // Opens the revive offer; the human's body waits for it, and it calls the body's Fall when it closes.
    void ShowReviveUI();
    // The human grows by one on real time and is invincible for 3 s.
    void StartSizeUp();
    // A new caution marker under the HUD, seeing through the HUD camera; none without a template.
    SnowBallGuide* CreateSnowBallGuide();
    // The last whole second the clock showed.
    int TimerSeconds() const { return timerSeconds; }
    // Match seconds left, counting down in game time.
    float Timer() const { return timer; }
    // One label per player, the human's first, and one arrow per opponent, as last created.
    const std::vector<engine::Ref<NameAnchor>>& NameLabels() const { return enemyNameList; }
    const std::vector<engine::Ref<DirectionGuide>>& DirectionGuides() const { return dirGuideList; }

    void Start() override;
    void OnDestroy() override;

  private:
    void CreateLabels(int playerNum);
    void AddLabel();
    void AddDirectionGuide();
    void BindLabels();
    void UpdateDirectionGuides();
    void SetUpClock();
    void StepClock();
    void updateTimerText();
    void OpenHalftimePanel();
    void ResumeAfterHalftime(bool makeBigger);
    void AcceptRevive();
    void ResumeAfterRevivePrompt(bool giveLife);
    void ShowKillPop(int victimKills, BallHolderController& victim);
    void ApplyTexts();
    engine::Routine ReviveCountdown();
    engine::Routine HideKillPopLater();

    std::vector<engine::Ref<NameAnchor>> enemyNameList;
    std::vector<engine::Ref<DirectionGuide>> dirGuideList;
    engine::Vector3 scaleupTextDefPos{0};
    int canUseReviveTimes = 0;
    float timer = 0;
    int timerSeconds = 0;
    bool isCountingTimer = false;
    bool firstGameStarted = false;
    engine::RoutineHandle reviveCountdown;
    engine::RoutineHandle killPopHide;
    engine::RoutineHandle normalTimeLater;
    engine::rx::CompositeDisposable subscriptions;
    engine::Ref<BallHolderController> listenedPlayer;
    uint64_t killListener = 0;
    uint64_t blowListener = 0;
};

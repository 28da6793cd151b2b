#pragma once

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/rx/subject.h"
#include "engine/time/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "framework/core/singleton_behaviour.h"

class BallHolderController;
class SkinData;

namespace Corvane::CrossPromotion {
class CrossPromotionAdPlayer;
}
namespace Corvane::Storages {
class KeyValueStore;
}

// The lobby shown while the state machine is in Title: the nickname field, the start button and the buttons to the
// side screens, the rewarded spare life and size-up offers, the tournament line with its countdown, the
// cross-promotion panel, and the logo whose tap plays a short physics gag. It comes in two layouts under two roots:
// the old one by default, the new one once a fetch switches the level layout on (SettingRemoteConfig).
class TitleUI : public SingletonBehaviour<TitleUI> {
public:
    static constexpr const char* StoreName = "DefaultKVS";
    static constexpr const char* PlayerNameKey = "PlayerName";
    // The children of OldUI that the scene object wires to OnClickStartButton and OnClickSkinButton.
    static constexpr const char* OldStartButtonName = "StartGameButton";
    static constexpr const char* OldSkinButtonName = "SkinButton";

    // Where the level layout keeps the rank gauge (canvas units, local to the gauge's parent).
    static constexpr engine::Vector3 NewUIRankGaugePosition{-220, 622, 0};
    // The spare-life viewer drops in from above its rest place in this time (unscaled seconds), out-elastic.
    static constexpr float ExtendLifeDropSeconds = 1.2f;
    // The logo gag, in unscaled seconds: the push and the hidden character's entrance.
    static constexpr float LogoPushSeconds = 0.9f;
    static constexpr float NinjaEntranceSeconds = 2.5f;
    static constexpr engine::Vector2 LogoPushForce{-100, 100};
    static constexpr engine::Vector2 LogoTurnForce{-1, 1};
    static constexpr engine::Vector2 LogoTurnOffset{140, 140};
    static constexpr engine::Vector3 NinjaJumpEuler{10, 180, 0};
    static constexpr engine::Vector3 NinjaLandEuler{10, -150, 0};
    static constexpr float NinjaJumpHeight = 100;
    // Frames the title waits, behind its blind, before it starts the cross-promotion clip at start-up: the first
    // clip loads the video libraries, which the frames that bring the title up do without. The picture is still
    // ready long before the remote values lift the blind.
    static constexpr int CrossPromotionStartFrames = 12;
    static constexpr float NinjaJumpSeconds = 0.6f;
    static constexpr float NinjaRunDistance = -900;
    static constexpr float NinjaRunSeconds = 0.7f;
    static constexpr float NinjaRunDelay = 0.6f;
    // The hidden character's model: this many times its own scale, and this far along its forward axis.
    static constexpr float NinjaScale = 80;
    static constexpr float NinjaForwardOffset = 100;
    static constexpr float TournamentTimerSeconds = 1;
    static constexpr const char* TournamentTimerFormat = "hh\\:mm\\:ss";

    // Authored: the layout roots, the lobby scenery and the cover shown until the first title update.
    engine::Ref<engine::GameObject> OldUI;
    engine::Ref<engine::GameObject> NewUI;
    engine::Ref<engine::GameObject> TitleScene;
    engine::Ref<engine::GameObject> Blind;
    // The logo: a button carrying a 2D body that rests until the gag, its two images and their sprites by language.
    engine::Ref<engine::Button> TitleLogoButton;
    engine::Ref<engine::Image> TitleImage;
    engine::Ref<engine::Image> TitleImageBase;
    const engine::Sprite* TitleNormal = nullptr;
    const engine::Sprite* TitleChinese = nullptr;
    const engine::Sprite* TitleNormalBase = nullptr;
    const engine::Sprite* TitleChineseBase = nullptr;
    // The nickname fields of the two layouts and the human's character.
    engine::Ref<engine::InputField> PlayerNameField;
    engine::Ref<engine::InputField> PlayerNameFieldNew;
    engine::Ref<BallHolderController> Player;
    // The old layout's buttons (its start and skin buttons are the children of OldUI named above).
    engine::Ref<engine::Button> OpenSettingButton;
    engine::Ref<engine::Button> OpenStatisticsButton;
    engine::Ref<engine::Button> TournamentButton;
    engine::Ref<engine::Button> MissionButton;
    engine::Ref<engine::Button> PreviousRewardButton;
    // The new layout's buttons.
    engine::Ref<engine::Button> StartButton;
    engine::Ref<engine::Button> SkinButton;
    engine::Ref<engine::Button> TournamentButtonNew;
    engine::Ref<engine::Button> LifeSaverButton;
    engine::Ref<engine::Button> StartSizeUpButton;
    engine::Ref<engine::Button> SettingButton;
    engine::Ref<engine::Button> StatusButton;
    // Shown while the human holds a spare life; it drops in from this far above its rest place (local units).
    engine::Ref<engine::GameObject> ExtendLifeViewer;
    float ExtendLifeDropHeight = 1;
    // The new-skin badges of the two layouts.
    engine::Ref<engine::GameObject> hasNewSkinIcon;
    engine::Ref<engine::GameObject> hasNewSkinIconNew;
    // The hidden character of the logo gag.
    engine::Ref<engine::Transform> NinjaAnchor;
    std::shared_ptr<SkinData> NinjaSkinData;
    // The tournament line.
    engine::Ref<engine::Text> TournamentStatusText;
    engine::Ref<engine::Text> TournamentTimer;
    engine::Ref<engine::Text> textTournamentTimer;
    // Fixed texts, set from the text table at start and on every language change.
    engine::Ref<engine::Text> textGetLifeSaver;
    engine::Ref<engine::Text> textMissionButton;
    engine::Ref<engine::Text> textStartButton;
    engine::Ref<engine::Text> textSkinButton;
    engine::Ref<engine::Text> textNameFieldPlaceHolder;
    engine::Ref<engine::Text> TextNameSample;
    engine::Ref<engine::Text> TextTapToStart;
    engine::Ref<engine::Text> TextSizeUp;
    engine::Ref<engine::Text> TextLifeSaver;
    // The cross-promotion panel.
    engine::Ref<Corvane::CrossPromotion::CrossPromotionAdPlayer> CrossPromoVideo;

    // Raised once at the end of every logo gag.
    engine::rx::Subject<engine::rx::Unit> OnClickTitleLogo;

    bool IsNewUI() const { return isNewUI; }
    // The nickname field in use: the new layout's once the new layout is on.
    engine::InputField* NameField() const { return nameField.Get(); }
    // The hidden character's model, made at start.
    engine::Transform* NinjaTransform() const { return ninjaTransform.Get(); }
    // Whether the tournament countdown runs.
    bool IsTournamentTimerRunning() const { return static_cast<bool>(timerRoutine); }

    // Refreshes the lobby; runs on every start of Title.
    void UpdateTitleUI();
    // Lays the screens out for the fetched tuning values; the settings manager calls it once they are applied.
    void SettingRemoteConfig();
    // Switches to the new layout when the level layout is on.
    void SettingNewUI();
    void OnClickStartButton();
    void OnClickSkinButton();
    // Stores the nickname typed into field and reports it.
    void OnChangedName(const engine::InputField& field);
    void OpenMissionUI();
    // The outcome of the size-up offer: grown, on into the match; otherwise the lobby stays.
    void ResumeAfterTitle(bool isSizeUp);
    void RankGaugeInit();
    // The logo back in its place, upright.
    void ResetTitleLogo();

    // The tournament countdown's text: to midnight after today when the day's tournament is finished, else to its
    // finish time; hours of the day, minutes and seconds, without whole days or a sign.
    static std::string TournamentTimerText(const engine::DateTime& now, bool isFinished,
                                           const engine::DateTime& finishTime);

    void Start() override;
    void OnDestroy() override;

private:
    void ApplyLanguage();
    void WireNewUIButtons();
    void ShowSpareLife();
    void DropInExtendLifeViewer();
    void OfferSpareLife();
    void OfferSizeUp();
    void UpdateTournamentLine();
    void StopTournamentTimer();
    engine::Routine TimerUpdater();
    void PlayLogoGag();
    void StopLogo();
    void PlayCrossPromotion();
    void HideCrossPromotion();

    bool isNewUI = false;
    bool isStart = false;
    bool loginBonusPending = false;
    bool newUIButtonsWired = false;
    Corvane::Storages::KeyValueStore* dataStore = nullptr;
    engine::Vector3 titleLogoDefPos{0};
    engine::Vector3 extendLifeRestPosition{0};
    // The gauge's authored place on the title, where the old layout keeps it.
    std::optional<engine::Vector3> rankGaugeTitlePosition;
    engine::Ref<engine::InputField> nameField;
    engine::Ref<engine::Transform> ninjaTransform;
    engine::RoutineHandle timerRoutine;
    engine::rx::CompositeDisposable subscriptions;
};

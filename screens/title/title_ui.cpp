/*
 * Runs the lobby in an old or a new layout: it keeps the nickname, offers spare lives and size-ups
 * for watching an ad, and leaves for matches and other screens by shifting the state machine.
 * Start records rest positions, wires the buttons and subscribes to states; from then on
 * UpdateTitleUI brings the lobby up to date whenever Title starts. SettingRemoteConfig applies
 * fetched values and may run before Start, which isStart tells it. Matching deactivates this
 * object and the end of Back activates it again. Helpers check that optional screens exist before
 * calling them.
 */
#include "screens/title/title_ui.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "framework/core/behaviour_extensions.h"
#include "framework/core/runtime_initializer.h"
#include "framework/storage/key_value_store.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/model.h"
#include "match/arena/field_manager.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/paramater_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "progression/missions/mission_complete_ui.h"
#include "progression/skins/skin_data.h"
#include "progression/tournament/tournament_manager.h"
#include "progression/tournament/tournament_ui.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/rank/rank_gauge.h"
#include "screens/result/result_ui.h"
#include "screens/skins/skin_ui.h"
#include "services/ads/ad_controller.h"
#include "services/analytics/snowball_event_manager.h"
#include "services/cross_promotion/cross_promotion_ad_manager.h"
#include "services/cross_promotion/cross_promotion_ad_player.h"

namespace {

using S = StateManager;
namespace Ext = Corvane::BehaviourExtensions;

SettingManager& Settings() { return SettingManager::Instance(); }

// Unset references are passed over, so callers can hand in the result of Get() without a check of
// their own.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
// Switches the whole object the component sits on, not just the component.
void SetActive(const engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}
// Takes a text key, which is looked up in the current language, not the words to show.
void SetText(engine::Text* text, const char* key) {
    if (text) text->SetText(LangLocalizer::Loc(key));
}
void ShiftTo(S::State& state) { S::Instance().ShiftTo(state); }

// The screens the lobby opens: a button shows only when its screen is in the scene, so a scene assembled without
// one (as some tests assemble it) hides the button rather than leaving a dead end.
bool SkinScreenExists() { return SkinUI::IsInstantiated(); }
bool MissionPanelExists() { return MissionCompleteUI::IsInstantiated(); }
bool TournamentScreenExists() { return TournamentUI::IsInstantiated(); }

// The skin screen: whether a skin was unlocked and not yet looked at, and its layouts for the fetched values.
bool HasUnusedSkin() { return SkinUI::IsInstantiated() && SkinUI::Instance().HasUnusedSkin(); }
void SkinScreenSettingOldUI() {
    if (SkinUI::IsInstantiated()) SkinUI::Instance().SettingOldUI();
}
void SkinScreenSettingNewUI() {
    if (SkinUI::IsInstantiated()) SkinUI::Instance().SettingNewUI();
}
void SkinScreenUpdateFromStatus() {
    if (SkinUI::IsInstantiated()) SkinUI::Instance().UpdateSkinUIFromStatus();
}

void MissionPanelShowTitle() {
    if (MissionCompleteUI::IsInstantiated()) MissionCompleteUI::Instance().ShowTitle();
}
void MissionPanelShowPlayStart() {
    if (MissionCompleteUI::IsInstantiated()) MissionCompleteUI::Instance().ShowPlayStart();
}

// The result screen lays itself out for the fetched switches.
void ResultScreenSettingNewUI() {
    if (ResultUI* result = ResultUI::Find()) result->SettingNewUI();
}

// The daily tournament: what the lobby's tournament line shows, and whether a tournament match waits to be played.
// Without the tournament there is no line and no pending match.
struct TournamentStatus {
    int currentRound = 1;
    bool isFinished = false;
    engine::DateTime finishTime;
    bool isTournamentBattle = false;
};
std::optional<TournamentStatus> DailyTournament() {
    if (!TournamentManager::IsInstantiated()) return std::nullopt;
    const TournamentManager& tournament = TournamentManager::Instance();
    // The caller gets copies of the values at this moment and has to ask again to see a change, as
    // TimerUpdater does on each turn.
    return TournamentStatus{tournament.currentRound, tournament.isFinished, tournament.FinishTime(),
                            tournament.isTournamentBattle};
}

bool HasCrossPromotionApp() {
    using Corvane::CrossPromotion::CrossPromotionAdManager;
    // Exists is asked first so that Instance is not reached without a manager.
    return CrossPromotionAdManager::Exists() && !CrossPromotionAdManager::Instance().AvailableSettings().empty();
}

// Null means either no logo or a logo without a physics body; callers treat both alike and leave
// the logo still.
engine::Rigidbody2D* LogoBody(engine::Button* logo) {
    return logo ? logo->gameObject().GetComponent<engine::Rigidbody2D>() : nullptr;
}

}  // namespace

void TitleUI::Start() {
    isNewUI = Settings().EnableLevelSetting();
    SetActive(NewUI.Get(), isNewUI);
    SetActive(OldUI.Get(), !isNewUI);
    // The blind stays up until the first UpdateTitleUI takes it away.
    SetActive(Blind.Get(), true);
    SetActive(TitleScene.Get(), true);
    if (Settings().EnableCrossPlatform()) {
        // The routine ends with the title's object when a match begins first; the skin screen hides the panel.
        Ext::DoAfterFrames(*this, CrossPromotionStartFrames, [this] {
            // The switch is asked again after the wait because fetched values can turn it off in
            // between.
            if (Settings().EnableCrossPlatform() && S::Current() != &S::SkinUI) PlayCrossPromotion();
        });
    } else {
        HideCrossPromotion();
    }
    // Both rest positions are taken before anything here moves the objects. The logo gag and the
    // drop of the life viewer displace them, and ResetTitleLogo and DropInExtendLifeViewer return
    // to these values.
    if (TitleLogoButton) titleLogoDefPos = TitleLogoButton->transform().localPosition();
    if (ExtendLifeViewer) extendLifeRestPosition = ExtendLifeViewer->transform().localPosition();
    LangLocalizer::AddActiveChangeListener(*this, [this] { ApplyLanguage(); });

    if (MissionButton) MissionButton->onClick.AddListener([this] { OpenMissionUI(); });
    if (TitleLogoButton) TitleLogoButton->onClick.AddListener([this] { PlayLogoGag(); });

    dataStore = &Corvane::Storages::KeyValueStore::Get(StoreName);
    const std::string storedName = dataStore->GetString(PlayerNameKey, "");
    if (BallHolderController* human = Player.Get()) human->PlayerName = storedName;
    nameField = PlayerNameField;
    // Filling the field without a notification keeps loading the name from counting as the player
    // changing it.
    if (PlayerNameField) PlayerNameField->SetTextWithoutNotify(storedName);

    S::Title.OnStart().Subscribe([this] { UpdateTitleUI(); }).AddTo(subscriptions);
    S::Matching.OnStart()
        .Subscribe([this] {
            gameObject().SetActive(false);
            HideCrossPromotion();
            // The timer's handle has to be cleared along with the routine. UpdateTournamentLine
            // starts a timer only when the handle is empty, so a stale one would leave the next
            // title without a countdown.
            StopTournamentTimer();
        })
        .AddTo(subscriptions);
    // The title scene outlasts the lobby's own panel: it stays visible through Matching and goes
    // when the countdown starts.
    S::CountDown.OnStart().Subscribe([this] { SetActive(TitleScene.Get(), false); }).AddTo(subscriptions);
    S::Back.OnEnd()
        .Subscribe([this] {
            // The object was deactivated at Matching, so it has to be made active here before the
            // lobby can be seen again.
            gameObject().SetActive(true);
            if (Settings().EnableCrossPlatform()) {
                PlayCrossPromotion();
            } else {
                HideCrossPromotion();
            }
        })
        .AddTo(subscriptions);
    S::SkinUI.OnStart().Subscribe([this] { HideCrossPromotion(); }).AddTo(subscriptions);
    // Back from the skin screen the panel shows again, only while it is switched on and has an app to promote
    // whose clip plays (an undecodable clip hid it).
    S::SkinUI.OnEnd()
        .Subscribe([this] {
            if (CrossPromoVideo && Settings().EnableCrossPlatform() && HasCrossPromotionApp() &&
                !CrossPromoVideo->ClipFailed()) {
                CrossPromoVideo->Show();
            }
        })
        .AddTo(subscriptions);

    if (OpenSettingButton) OpenSettingButton->onClick.AddListener([] { ShiftTo(S::SettingUI); });
    if (OpenStatisticsButton) OpenStatisticsButton->onClick.AddListener([] { ShiftTo(S::StatisticsUI); });
    if (PreviousRewardButton) PreviousRewardButton->onClick.AddListener([this] { OfferSpareLife(); });
    if (TournamentButton) TournamentButton->onClick.AddListener([] { ShiftTo(S::TournamentUI); });

    // The buttons to screens that are not built yet stay hidden.
    SetActive(TournamentButton.Get(), TournamentScreenExists());
    SetActive(MissionButton.Get(), MissionPanelExists());
    if (OldUI) {
        // The old skin button has no reference of its own and is found by its name under OldUI, so
        // renaming that child would leave it out of this check.
        if (engine::Transform* skin = OldUI->transform().Find(OldSkinButtonName)) {
            skin->gameObject().SetActive(SkinScreenExists());
        }
    }
    SetActive(SkinButton.Get(), SkinScreenExists());
    SetActive(TournamentButtonNew.Get(), TournamentScreenExists());

    // Only noted here. The first UpdateTitleUI gives the life and clears the flag, so later titles
    // in the same run give none.
    loginBonusPending = Corvane::RuntimeInitializer::IsNewLogin();

    if (NinjaSkinData && NinjaAnchor) {
        if (Model* model = SkinData::Instantiate(NinjaSkinData->GetSkinTemplate(), NinjaAnchor.Get())) {
            engine::Transform& ninja = model->transform();
            ninja.SetLocalScale(ninja.localScale() * NinjaScale);
            // The offset is turned by the model's own rotation, so it moves the ninja along the
            // direction it faces rather than along the anchor's axis.
            ninja.SetLocalPosition(ninja.localPosition() +
                                   ninja.localRotation() * engine::math::kForward * NinjaForwardOffset);
            for (engine::MeshRenderer* mesh : model->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
                mesh->shadowCastingMode = engine::ShadowCastingMode::Off;
            }
            // Stays unset when there is no skin data, anchor or model; PlayLogoGag then ends
            // without the ninja's part.
            ninjaTransform = &ninja;
        }
    }
    // Set last: from here SettingRemoteConfig may call UpdateTitleUI, which needs the rest
    // positions recorded above.
    isStart = true;
}

// The handlers capture this object, while the states they listen to are shared and outlive it.
// Without the disposal a later state change would call into a destroyed screen.
void TitleUI::OnDestroy() { subscriptions.Dispose(); }

void TitleUI::ApplyLanguage() {
    const bool chinese = LangLocalizer::CurrentLanguage() == LangLocalizer::ChineseSimplified;
    // Simplified Chinese has its own pair of logo sprites; the other languages share the normal
    // pair.
    if (TitleImage) TitleImage->SetSprite(chinese ? TitleChinese : TitleNormal);
    if (TitleImageBase) TitleImageBase->SetSprite(chinese ? TitleChineseBase : TitleNormalBase);
    SetText(textGetLifeSaver.Get(), "title.getlifesaver");
    SetText(textMissionButton.Get(), "title.mission");
    SetText(textStartButton.Get(), "title.start");
    SetText(textSkinButton.Get(), "title.selectskin");
    SetText(textNameFieldPlaceHolder.Get(), "title.nickname");
    SetText(TextNameSample.Get(), "title.nickname");
    SetText(TextTapToStart.Get(), "title.tapstart");
    SetText(TextSizeUp.Get(), "title.getbigger");
    SetText(TextLifeSaver.Get(), "title.lifesaver");
}

// Runs at each start of Title and also when SettingRemoteConfig brings in the new layout, so its
// steps have to bear being repeated on the same title.
void TitleUI::UpdateTitleUI() {
    SetActive(TitleScene.Get(), true);
    SetActive(Blind.Get(), false);
    // A fetch may have switched the panel off after it started playing.
    if (!Settings().EnableCrossPlatform()) HideCrossPromotion();

    // The skin screen recounts its unseen skins at the start of Title too, but after this screen: the badges
    // read a count made now, so a skin earned in the match just played marks the button on this title.
    SkinScreenUpdateFromStatus();
    const bool unusedSkin = HasUnusedSkin();
    // The old icon is set in either case, the new one only while the new layout is in use.
    if (ParamaterManager::Instance().UseNewUI()) SetActive(hasNewSkinIconNew.Get(), unusedSkin);
    SetActive(hasNewSkinIcon.Get(), unusedSkin);

    ResetTitleLogo();
    StopLogo();

    BallHolderController* human = Player.Get();
    // The bonus sets the count to 1 instead of adding to it, so a human who already holds one life
    // stays at one. It comes before ShowSpareLife, which reads the count.
    if (loginBonusPending && human) human->LifeCount = 1;
    // Cleared even when no human was there to receive the life.
    loginBonusPending = false;
    ShowSpareLife();

    const std::optional<TournamentStatus> tournament = DailyTournament();
    // A waiting tournament match moves on to its own screen at once; the rest of this method still
    // runs and leaves the lobby up to date behind it.
    if (tournament && tournament->isTournamentBattle) ShiftTo(S::TournamentUI);
    UpdateTournamentLine();

    if (RankGauge::IsInstantiated()) {
        RankGauge& gauge = RankGauge::Instance();
        // The gauge shows the stored rank and experience, unless it is still animating towards them.
        gauge.ShowStored();
        // Taken once, before this method first moves the gauge. A later reading could pick up a
        // place that another screen or the new layout gave it.
        if (!rankGaugeTitlePosition) rankGaugeTitlePosition = gauge.transform().localPosition();
        if (isNewUI) {
            gauge.SetNewUI();
            gauge.transform().SetLocalPosition(NewUIRankGaugePosition);
        } else {
            // Other screens move the gauge; the lobby keeps it at its own place.
            gauge.transform().SetLocalPosition(*rankGaugeTitlePosition);
        }
    }
}

// The viewer and the reward button exclude each other: with 1 life the viewer drops in and the
// button hides, with 0 the viewer hides and the button shows if the setting allows it. Without a
// human the count is taken as 0.
void TitleUI::ShowSpareLife() {
    const BallHolderController* human = Player.Get();
    const int lives = human ? human->LifeCount : 0;
    SetActive(PreviousRewardButton.Get(), lives <= 0 && Settings().EnablePrevLifeSaverReward());
    SetActive(ExtendLifeViewer.Get(), lives > 0);
    if (lives > 0) DropInExtendLifeViewer();
}

void TitleUI::DropInExtendLifeViewer() {
    engine::GameObject* viewer = ExtendLifeViewer.Get();
    if (!viewer) {
        return;
    }
    // From its rest place every time: a drop that starts while another runs does not climb.
    engine::Transform& at = viewer->transform();
    // A drop still running would go on writing the position, so it is stopped before the viewer is
    // lifted.
    engine::tween::Kill(at);
    at.SetLocalPosition(extendLifeRestPosition + engine::Vector3(0, ExtendLifeDropHeight, 0));
    engine::tween::LocalMoveY(at, extendLifeRestPosition.y, ExtendLifeDropSeconds).SetEase(engine::Ease::OutElastic);
}

void TitleUI::OfferSpareLife() {
    // The ad may end after this screen is gone, so the callback holds a checked reference instead
    // of the bare pointer.
    const engine::Ref<TitleUI> self(this);
    AdController::Instance().ShowRewardWhenGetExtendLife(
        [self] {
            TitleUI* title = self.Get();
            BallHolderController* human = title ? title->Player.Get() : nullptr;
            // The count is checked again when the reward arrives. If two offers were both
            // rewarded, the first would take the count from 0 to 1 and the second would stop here.
            if (!human || human->LifeCount != 0) {
                return;
            }
            SetActive(title->ExtendLifeViewer.Get(), true);
            title->DropInExtendLifeViewer();
            human->LifeCount += 1;
            SetActive(title->PreviousRewardButton.Get(), false);
        },
        [] {});
}

// Both outcomes of the ad end in ResumeAfterTitle, and its argument tells whether the size-up was
// earned.
void TitleUI::OfferSizeUp() {
    const engine::Ref<TitleUI> self(this);
    AdController::Instance().ShowRewardWhenBiggerAtHalftime(
        [self] {
            if (TitleUI* title = self.Get()) title->ResumeAfterTitle(true);
        },
        [self] {
            if (TitleUI* title = self.Get()) title->ResumeAfterTitle(false);
        });
}

void TitleUI::ResumeAfterTitle(bool isSizeUp) {
    // Without the reward the player stays on the title and can still start a match normally.
    if (!isSizeUp) {
        return;
    }
    // The size-up is started before the shift, so it is already under way when the handlers of
    // Matching run.
    InGameUI::Instance().StartSizeUp();
    ShiftTo(S::Matching);
}

// Applies the fetched values in steps whose order matters: the result and skin screens and the
// missions first, then the arena, and last the parts that belong to the new layout alone, which
// are skipped when that layout is off.
void TitleUI::SettingRemoteConfig() {
    ResultScreenSettingNewUI();
    SkinScreenSettingOldUI();
    if (Settings().EnableDailyMission()) {
        MissionPanelShowPlayStart();
        ScoreManager::Instance().ResetRankExp();
        // Follows the reset so that the gauge is set up after the experience has changed, not
        // before.
        RankGaugeInit();
    }
    // The arena chose the first match's stage, guard wall and length before the fetched values arrived: it
    // chooses again, so the first match is played on them and its arena and clock agree on its length.
    if (FieldManager::IsInstantiated()) FieldManager::Instance().Init();
    isNewUI = Settings().EnableLevelSetting();
    if (!isNewUI) {
        return;
    }
    if (GameRuleController::IsInstantiated()) GameRuleController::Instance().CheckRankEnemyNum(false);
    SettingNewUI();
    // Before Start the rest positions are not recorded yet, and the logo and life viewer would be
    // sent to the wrong place. The start of Title does this work later in that case.
    if (isStart) UpdateTitleUI();
    SkinScreenSettingNewUI();
    SkinScreenUpdateFromStatus();
    if (RankGauge::IsInstantiated()) RankGauge::Instance().SetNewUI();
}

// Reads the setting again by itself, so it can be called on its own. With the new layout off it
// just switches the two roots and leaves the buttons and name field as they are.
void TitleUI::SettingNewUI() {
    isNewUI = Settings().EnableLevelSetting();
    SetActive(NewUI.Get(), isNewUI);
    SetActive(OldUI.Get(), !isNewUI);
    if (!isNewUI) {
        return;
    }
    SetActive(NinjaAnchor.Get(), false);
    SetActive(TitleLogoButton.Get(), false);
    SetActive(TournamentButton.Get(), false);
    SetActive(OpenSettingButton.Get(), false);
    SetActive(OpenStatisticsButton.Get(), false);
    SetActive(PlayerNameField.Get(), false);
    if (OldUI) {
        for (const char* name : {OldStartButtonName, OldSkinButtonName}) {
            if (engine::Transform* child = OldUI->transform().Find(name)) child->gameObject().SetActive(false);
        }
    }
    WireNewUIButtons();
    // The new field starts empty: the stored nickname stays the human's until the player types another.
    nameField = PlayerNameFieldNew;
}

void TitleUI::WireNewUIButtons() {
    // AddListener adds to what is there, so wiring twice would make one click on the life saver
    // button ask for two ads.
    if (newUIButtonsWired) {
        return;
    }
    newUIButtonsWired = true;
    if (StartButton) StartButton->onClick.AddListener([this] { OnClickStartButton(); });
    if (SkinButton) SkinButton->onClick.AddListener([this] { OnClickSkinButton(); });
    if (TournamentButtonNew) TournamentButtonNew->onClick.AddListener([] { ShiftTo(S::TournamentUI); });
    if (LifeSaverButton) LifeSaverButton->onClick.AddListener([this] { OfferSpareLife(); });
    if (StartSizeUpButton) StartSizeUpButton->onClick.AddListener([this] { OfferSizeUp(); });
    if (SettingButton) SettingButton->onClick.AddListener([] { ShiftTo(S::SettingUI); });
    if (StatusButton) StatusButton->onClick.AddListener([] { ShiftTo(S::StatisticsUI); });
}

void TitleUI::OnClickStartButton() { ShiftTo(S::Matching); }

void TitleUI::OnClickSkinButton() { ShiftTo(S::SkinUI); }

// An empty text from the old field is taken as a real change and replaces the stored nickname with
// an empty one.
void TitleUI::OnChangedName(const engine::InputField& field) {
    const std::string& name = field.text();
    // Leaving the new layout's field empty keeps the stored nickname: that field never showed it.
    if (name.empty() && &field == PlayerNameFieldNew.Get()) {
        return;
    }
    if (BallHolderController* human = Player.Get()) human->PlayerName = name;
    // The store is opened in Start; without it the name still reaches the human but is not kept.
    if (dataStore) {
        dataStore->Set(PlayerNameKey, name);
        dataStore->Save();
    }
    if (Settings().EnableCollectName()) SnowballEventManager::SendEventCollectPlayerName(name);
}

void TitleUI::OpenMissionUI() { MissionPanelShowTitle(); }

void TitleUI::RankGaugeInit() {
    if (RankGauge::IsInstantiated()) RankGauge::Instance().Init();
}

void TitleUI::ResetTitleLogo() {
    if (!TitleLogoButton) {
        return;
    }
    TitleLogoButton->transform().SetLocalPosition(titleLogoDefPos);
    // The rotation is reset as well because the gag's second push turns the logo.
    TitleLogoButton->transform().SetLocalRotation(engine::math::Identity());
}

// Stops the body where it is; putting the logo back is left to ResetTitleLogo at the next title.
// The speeds are cleared so that a later gag does not begin with what was left of this one.
void TitleUI::StopLogo() {
    if (engine::Rigidbody2D* body = LogoBody(TitleLogoButton.Get())) {
        body->simulated = false;
        body->velocity = engine::Vector2(0);
        body->angularVelocity = 0;
    }
}

// Hands the logo to physics at once, then schedules the push and the ninja's entrance. Both delays
// count from the click, not from each other, and run in real time, so a changed time scale does
// not shift them.
void TitleUI::PlayLogoGag() {
    if (engine::Rigidbody2D* body = LogoBody(TitleLogoButton.Get())) body->simulated = true;
    const engine::Ref<TitleUI> self(this);
    Ext::DoAfterSecondsRealtime(*this, LogoPushSeconds, [self] {
        TitleUI* title = self.Get();
        engine::Rigidbody2D* body = title ? LogoBody(title->TitleLogoButton.Get()) : nullptr;
        if (!body) {
            return;
        }
        body->AddForce(LogoPushForce);
        // A force applied away from the body's centre makes it spin, where the one above just
        // pushes it along.
        body->AddForceAtPosition(LogoTurnForce, body->position() + LogoTurnOffset);
    });
    Ext::DoAfterSecondsRealtime(*this, NinjaEntranceSeconds, [self] {
        TitleUI* title = self.Get();
        if (!title) {
            return;
        }
        engine::Transform* ninja = title->ninjaTransform.Get();
        if (!ninja) {
            // With no ninja to wait for, the gag is reported as finished right away.
            title->OnClickTitleLogo.OnNext();
            title->StopLogo();
            return;
        }
        ninja->SetLocalEulerAngles(NinjaJumpEuler);
        // The landing callback needs the ninja alone, so it checks that object rather than the
        // screen.
        const engine::Ref<engine::Transform> ninjaRef(ninja);
        engine::tween::LocalJump(*ninja, ninja->localPosition(), NinjaJumpHeight, 1, NinjaJumpSeconds)
            .OnComplete([ninjaRef] {
                if (engine::Transform* landed = ninjaRef.Get()) landed->SetLocalEulerAngles(NinjaLandEuler);
            });
        engine::tween::LocalMoveX(*ninja, NinjaRunDistance, NinjaRunSeconds)
            .SetRelative()
            .SetEase(engine::Ease::InBack)
            .SetDelay(NinjaRunDelay)
            .OnComplete([self] {
                if (TitleUI* done = self.Get()) {
                    // The end is announced after the run, so the logo stays under physics until
                    // the ninja has finished.
                    done->OnClickTitleLogo.OnNext();
                    done->StopLogo();
                }
            });
    });
}

void TitleUI::UpdateTournamentLine() {
    const std::optional<TournamentStatus> tournament = DailyTournament();
    if (!tournament) {
        StopTournamentTimer();
        return;
    }
    // Round 1 and not finished means there is nothing to count down to, so a fixed text is shown
    // and the timer stops. Round 2 unfinished, or a finished tournament in whatever round, goes on
    // to the countdown below.
    if (tournament->currentRound == 1 && !tournament->isFinished) {
        if (TournamentStatusText) TournamentStatusText->SetText("");
        SetText(TournamentTimer.Get(), "tournament.canplay");
        SetText(textTournamentTimer.Get(), "tournament.canplay");
        StopTournamentTimer();
        return;
    }
    SetText(TournamentStatusText.Get(), tournament->isFinished ? "tournament.next" : "tournament.canplay");
    // The check keeps a single timer running however often the title is updated.
    if (!timerRoutine) timerRoutine = StartCoroutine(TimerUpdater());
}

void TitleUI::StopTournamentTimer() {
    StopCoroutine(timerRoutine);
    timerRoutine = {};
}

// Has no end of its own and runs until StopTournamentTimer or the end of its object. The texts are
// written before the first wait, so the line is filled at once, and the status is read anew on
// each turn, so a tournament that finishes meanwhile changes what is counted.
engine::Routine TitleUI::TimerUpdater() {
    while (true) {
        if (const std::optional<TournamentStatus> tournament = DailyTournament()) {
            const std::string text =
                TournamentTimerText(engine::Clock::Now(), tournament->isFinished, tournament->finishTime);
            if (TournamentTimer) TournamentTimer->SetText(text);
            if (textTournamentTimer) textTournamentTimer->SetText(text);
        }
        co_await engine::SecondsRealtime{TournamentTimerSeconds};
    }
}

std::string TitleUI::TournamentTimerText(const engine::DateTime& now, bool isFinished,
                                         const engine::DateTime& finishTime) {
    // A finished tournament counts to the next midnight: at 22:30 the span is 1 hour 30 minutes.
    // An unfinished one counts to its finish time, and Duration drops the sign of the difference
    // before it is formatted.
    const engine::TimeSpan left = isFinished ? now.Date().AddDays(1) - now : finishTime - now;
    return left.Duration().ToString(TournamentTimerFormat);
}

void TitleUI::PlayCrossPromotion() {
    if (Corvane::CrossPromotion::CrossPromotionAdPlayer* panel = CrossPromoVideo.Get()) {
        // The panel hides itself when it has no app to promote.
        panel->Play();
    }
}

void TitleUI::HideCrossPromotion() {
    if (CrossPromoVideo) CrossPromoVideo->Hide();
}

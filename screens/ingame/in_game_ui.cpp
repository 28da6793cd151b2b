/*
 * Runs the HUD of a match: the clock, name labels and direction arrows, the kill pop, the
 * half-time break and the revive offer. Start creates the labels and arrows and subscribes to the
 * match states. The CountDown state shows the HUD, resets the clock and binds the labels to
 * characters a frame later; the Game state then steps the clock, and the clock opens the half-time
 * break. The break and the revive offer each end in a resume method that brings the time scale
 * back to 1, so their buttons, ad callbacks and timeouts have to lead there.
 */
#include "screens/ingame/in_game_ui.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/ui_tweens.h"
#include "framework/core/behaviour_extensions.h"
#include "framework/storage/player_prefs.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/companions/direction_guide.h"
#include "match/actors/companions/name_anchor.h"
#include "match/actors/snow_ball_guide.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "match/rules/player_state_controller.h"
#include "screens/ingame/count_down_ui.h"
#include "screens/ingame/ingame_praise_popup.h"
#include "services/ads/ad_controller.h"

namespace {

using engine::Ease;
using engine::Vector3;
namespace Ext = Corvane::BehaviourExtensions;

// The half-time notice counts down this many seconds before the break.
constexpr int kNoticeSeconds = 5;
// The revive offer: the reject button appears after 1.5 s and the countdown from 3 starts after 2 s, one number a
// second, all on real time.
constexpr float kRejectButtonDelay = 1.5f;
constexpr float kReviveCountdownDelay = 2.0f;
// The numbers shown are 3, 2, 1 and 0, and reaching 0 counts as a rejection.
constexpr int kReviveCountdownFrom = 3;
// After the half-time break the game is slowed for the 2 s of the re-countdown's "ready".
constexpr float kNormalTimeAfterHalftime = 2.0f;
// The kill pop rises this far and hides after a second of real time.
constexpr float kKillPopRise = 30.0f;
constexpr float kKillPopSeconds = 1.0f;
// The human's growth and invincibility when it starts or resumes bigger.
constexpr float kSizeUpCount = 2.0f;
constexpr float kSizeUpInvincibleSeconds = 3.0f;

// The number of characters in the match, the human included; the human alone without match rules.
int PlayerNum() {
    return GameRuleController::IsInstantiated() ? GameRuleController::Instance().PlayerNum() : 1;
}

// An opaque colour with hue, saturation and value each drawn uniformly.
engine::Color RandomArrowColor() {
    const float h = engine::Random::Value();
    const float s = engine::Random::Value();
    const float v = engine::Random::Value();
    return engine::Color::HSVToRGB(h, s, v);
}

AdController& Ads() {
    return AdController::Instance();
}

// Pads to two digits: 7 gives "07" and 12 stays "12".
std::string TwoDigits(int value) {
    std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}
// For components of any type. A GameObject pointer goes to the plain overload above, which wins
// over a template on an equal match.
template <typename C>
void SetActive(C* component, bool active) {
    if (component)
        component->gameObject().SetActive(active);
}

SettingManager& Settings() {
    return SettingManager::Instance();
}

}  // namespace

void InGameUI::Start() {
    gameObject().SetActive(false);
    // The authored place is remembered because each kill pop moves the text upwards and has to
    // start from the same spot.
    if (scaleUpText)
        scaleupTextDefPos = scaleUpText->transform().localPosition();
    LangLocalizer::AddActiveChangeListener(*this, [this] { ApplyTexts(); });
    ApplyTexts();
    // timer holds the exact time left and timerSeconds the whole second last shown. Setting both
    // here gives the half-time queries a value before the first countdown, when SetUpClock sets
    // them again.
    timer = static_cast<float>(Settings().TimeOfOnePlayNew());
    timerSeconds = Settings().TimeOfOnePlayNew();
    isCountingTimer = true;
    CreateLabels(PlayerNum());

    auto hide = [this] { gameObject().SetActive(false); };
    StateManager::Title.OnStart().Subscribe(hide).AddTo(subscriptions);
    StateManager::Result.OnStart().Subscribe(hide).AddTo(subscriptions);
    StateManager::CountDown.OnStart()
        .Subscribe([this] {
            gameObject().SetActive(true);
            SetActive(HalftimeUI.Get(), false);
            SetActive(HalftimeFloatUI.Get(), false);
            SetUpClock();
            // BindLabels reads the list of active enemies, so it waits a frame and lets the other
            // handlers of this state's start run first.
            Ext::DoOnNextFrame(*this, [this] { BindLabels(); });
        })
        .AddTo(subscriptions);
    // The arrows follow their targets during the countdown as well, while the clock is stepped
    // only in the Game state.
    StateManager::CountDown.OnPhysicsStep().Subscribe([this] { UpdateDirectionGuides(); }).AddTo(subscriptions);
    StateManager::Game.OnStart()
        .Subscribe([this] {
            // One revive per start of the Game state; ResumeAfterRevivePrompt takes it off when a
            // life is given.
            canUseReviveTimes = 1;
            // The background setting is read once, at the first game, and the result is kept for
            // the games after it.
            if (!firstGameStarted) {
                firstGameStarted = true;
                SetActive(ReviveUIBackground.Get(), Settings().DarkenBackgroundReviveAd());
            }
        })
        .AddTo(subscriptions);
    StateManager::Game.OnPhysicsStep()
        .Subscribe([this] {
            UpdateDirectionGuides();
            StepClock();
        })
        .AddTo(subscriptions);
    // If the match ends under an open offer, hiding the panel also ends ReviveCountdown, whose
    // loop goes on only while the panel is active.
    StateManager::Game.OnEnd().Subscribe([this] { SetActive(ReviveUI.Get(), false); }).AddTo(subscriptions);
    // The labels place themselves in the late frames of a match; the HUD then keeps them off each other, easing on
    // real time so that a slowed match does not leave them half lifted.
    for (StateManager::State* state :
         {&StateManager::CountDown, &StateManager::Game, &StateManager::LosePlayer, &StateManager::Result}) {
        state->OnLateFrame()
            .Subscribe([this] { NameAnchor::KeepApart(enemyNameList, engine::Time::UnscaledDeltaTime()); })
            .AddTo(subscriptions);
    }

    if (BallHolderController* human = player.Get()) {
        // The listener handles belong to this one character. OnDestroy needs the same object to
        // remove them, even if player refers to another by then.
        listenedPlayer = human;
        killListener = human->OnKillPlayer.AddListener(
            [this](int kills, BallHolderController& victim) { ShowKillPop(kills, victim); });
        blowListener = human->OnBlowingOtherPlayer.AddListener([this](float distance, float, BallHolderController& v) {
            if (IngamePraisePopup* praise = praisePopup.Get())
                praise->ActiveBlowingPopup(v, distance);
        });
    }
    ScoreManager::Instance()
        .OnUpdateKillPerOneGame()
        .Subscribe([this](int kills) {
            if (killCountText)
                killCountText->SetText("x " + std::to_string(kills));
        })
        .AddTo(subscriptions);

    if (BiggerAcceptButton) {
        BiggerAcceptButton->onClick.AddListener([this] {
            // Both callbacks lead back into the match, the first with growth and the second
            // without, because the game stays slowed until ResumeAfterHalftime has run.
            Ads().ShowRewardWhenBiggerAtHalftime([this] { ResumeAfterHalftime(true); },
                                                 [this] { ResumeAfterHalftime(false); });
        });
    }
    if (BiggerRejectButton) {
        BiggerRejectButton->onClick.AddListener([this] {
            // With this setting on, updateTimerText has already asked for the ad before opening
            // the panel, so the rejection goes straight on. With it off, the ad comes here, so a
            // break asks for it once at most.
            if (Settings().EnableIntersticialBeforeHalfTime()) {
                ResumeAfterHalftime(false);
            } else {
                Ads().ShowIntersticialWhenHalftime([this] { ResumeAfterHalftime(false); });
            }
        });
    }
    if (ReviveAcceptButton)
        ReviveAcceptButton->onClick.AddListener([this] { AcceptRevive(); });
    if (ReviveRejectButton)
        ReviveRejectButton->onClick.AddListener([this] { ResumeAfterRevivePrompt(false); });
}

void InGameUI::OnDestroy() {
    subscriptions.Dispose();
    // The character may be destroyed before the HUD, so it is reached through the Ref and skipped
    // when gone.
    if (BallHolderController* human = listenedPlayer.Get()) {
        human->OnKillPlayer.RemoveListener(killListener);
        human->OnBlowingOtherPlayer.RemoveListener(blowListener);
    }
}

void InGameUI::ApplyTexts() {
    if (TextReviveAcceptButton)
        TextReviveAcceptButton->SetText(LangLocalizer::Loc("ingame.goback"));
    if (TextReviveRejectButton)
        TextReviveRejectButton->SetText(LangLocalizer::Loc("ingame.nothanks"));
    if (HalftimeTitle)
        HalftimeTitle->SetText(LangLocalizer::Loc("ingame.halftime.title"));
    if (HalftimeFloatTitleText)
        HalftimeFloatTitleText->SetText(LangLocalizer::Loc("ingame.halftime.announce"));
    auto label = [](engine::Button* button, const char* key) {
        if (!button)
            return;
        // Every text found under the button gets the same string, so layered texts stay alike.
        for (engine::Text* text : button->gameObject().GetComponentsInChildren<engine::Text>(true))
            text->SetText(LangLocalizer::Loc(key));
    };
    label(BiggerAcceptButton.Get(), "ingame.growbigger");
    label(BiggerRejectButton.Get(), "ingame.continue");
}

// Rebuilds the labels and arrows for the current number of players. The new ones follow nobody
// until BindLabels runs.
void InGameUI::ResetUI() {
    // The old ones stay in the HUD, inactive.
    for (const auto& label : enemyNameList) {
        if (NameAnchor* l = label.Get())
            l->gameObject().SetActive(false);
    }
    for (const auto& arrow : dirGuideList) {
        if (DirectionGuide* a = arrow.Get())
            a->gameObject().SetActive(false);
    }
    enemyNameList.clear();
    dirGuideList.clear();
    CreateLabels(PlayerNum());
}

// The labels and arrows.

void InGameUI::CreateLabels(int playerNum) {
    for (int i = 0; i < playerNum; ++i)
        AddLabel();
    // One arrow fewer than labels, since the human needs none: 8 players get 8 labels and 7
    // arrows, and a human alone gets no arrow.
    for (int i = 0; i + 1 < playerNum; ++i)
        AddDirectionGuide();
}

// Each goes in as the HUD's first child, under the clock, the counters and the panels. Without a template the
// list still gets an (empty) entry, so that the count follows the players.
void InGameUI::AddLabel() {
    NameAnchor* label = nullptr;
    if (nameAnchorTemplate) {
        engine::GameObject& object = engine::Instantiate(nameAnchorTemplate, &transform());
        object.transform().SetAsFirstSibling();
        label = object.GetComponent<NameAnchor>();
        if (label)
            label->Camera = Camera;
    }
    enemyNameList.emplace_back(label);
}

void InGameUI::AddDirectionGuide() {
    DirectionGuide* arrow = nullptr;
    if (directionGuideTemplate) {
        engine::GameObject& object = engine::Instantiate(directionGuideTemplate, &transform());
        object.transform().SetAsFirstSibling();
        arrow = object.GetComponent<DirectionGuide>();
        if (arrow)
            arrow->camera = Camera;
    }
    dirGuideList.emplace_back(arrow);
}

void InGameUI::BindLabels() {
    std::vector<engine::Ref<BallHolderController>> bots;
    if (GameRuleController::IsInstantiated())
        bots = GameRuleController::Instance().ActiveEnemies();
    // A match with more players than labels (its count changed without a rebuild) still labels every one.
    const size_t players = bots.size() + 1;
    // Starts at the present size, so only the missing labels are added: 4 labels and 6 players add
    // two.
    for (size_t i = enemyNameList.size(); i < players; ++i)
        AddLabel();
    for (size_t i = dirGuideList.size(); i < bots.size(); ++i)
        AddDirectionGuide();

    // Label 0 belongs to the human and label i to bot i - 1, while arrow i belongs to bot i. With
    // 3 bots, label 3 takes bots[2] and a fifth label, number 4, is parked.
    for (size_t i = 0; i < enemyNameList.size(); ++i) {
        NameAnchor* label = enemyNameList[i].Get();
        if (!label)
            continue;
        // Set again at each binding, because the label was given whatever camera the HUD had when
        // it was made.
        label->Camera = Camera;
        BallHolderController* character = i == 0 ? player.Get() : i <= bots.size() ? bots[i - 1].Get() : nullptr;
        if (character) {
            label->SetPlayer(*character);
        } else {
            // A label left over from a larger match parks.
            label->Player = {};
            label->Target = {};
        }
    }
    for (size_t i = 0; i < dirGuideList.size(); ++i) {
        DirectionGuide* arrow = dirGuideList[i].Get();
        if (!arrow)
            continue;
        arrow->camera = Camera;
        // An index past the bots and a bot that no longer exists both give null here, and the
        // arrow then loses its target.
        if (BallHolderController* bot = i < bots.size() ? bots[i].Get() : nullptr) {
            arrow->Init(*bot, RandomArrowColor());
        } else {
            arrow->target = {};
        }
    }
    // Places the arrows at once, so they don't stand at their old positions until the next physics
    // step.
    UpdateDirectionGuides();
}

void InGameUI::UpdateDirectionGuides() {
    for (const auto& arrow : dirGuideList) {
        if (DirectionGuide* a = arrow.Get())
            a->UpdatePosition();
    }
    // Runs after all arrows are placed, because it spreads them from the positions they have just
    // been given.
    DirectionGuide::KeepApart(dirGuideList);
}

// Works on whole seconds and an integer half: in a 60 s match it is true at 31 and false at 30,
// and a 45 s match has its half at 22.
bool InGameUI::IsHalfTimeBefore() const {
    return timerSeconds > Settings().TimeOfOnePlayNew() / 2;
}

// Stays true until 10 s after the half: in a 60 s match it is true at 21 and false at 20.
bool InGameUI::IsHalfTimeBefore10Second() const {
    return timerSeconds > Settings().TimeOfOnePlayNew() / 2 - 10;
}

// Gives null when there is no template or the template lacks the component. The HUD becomes the
// marker's parent but keeps no reference to it, so following it up is the caller's part.
SnowBallGuide* InGameUI::CreateSnowBallGuide() {
    if (!snowBallGuideTemplate)
        return nullptr;
    engine::GameObject& marker = engine::Instantiate(snowBallGuideTemplate, &transform());
    SnowBallGuide* guide = marker.GetComponent<SnowBallGuide>();
    if (guide)
        guide->camera = Camera;
    return guide;
}

void InGameUI::StartSizeUp() {
    if (StateManager::Current() == &StateManager::Title) {
        // Bought on the title: the match about to start gives it, once the body stands in the arena.
        PlayerStateController::Instance().ReserveGrowthForCountDown(kSizeUpCount, kSizeUpInvincibleSeconds);
        return;
    }
    // Outside the title the growth is given at once, as when ResumeAfterHalftime calls this in a
    // running match.
    if (BallHolderController* human = player.Get()) {
        human->Grow(kSizeUpCount, true);
        human->startInvincibleSpan(kSizeUpInvincibleSeconds);
    }
}

// The clock.

void InGameUI::SetUpClock() {
    // A hidden clock still measures the match, on the length the arena uses (fetched after this display started).
    timer = static_cast<float>(Settings().TimeOfOnePlayNew());
    timerSeconds = Settings().TimeOfOnePlayNew();
    // The clock is shown when the setting allows it and the play count is above 0, so a player's
    // first match has none.
    if (!Settings().EnableTimerNew() || ScoreManager::Instance().PlayCount() <= 0) {
        SetActive(timerUI.Get(), false);
        return;
    }
    SetActive(timerUI.Get(), true);
    if (timerText) {
        // At the end of a match updateTimerText grows the text to 1.3. That tween is stopped and
        // the scale put back before the text is used again.
        engine::tween::Kill(timerText->transform());
        timerText->transform().SetLocalScale(Vector3(1));
    }
    isCountingTimer = true;
    // Draws the starting value now; StepClock would write nothing until the first whole second had
    // passed.
    updateTimerText();
}

void InGameUI::StepClock() {
    if (isCountingTimer)
        timer -= engine::Time::DeltaTime();
    // The text changes only when the rounded-up time falls below the second shown. With 30 shown,
    // 29.98 still rounds up to 30 and nothing happens, while 29.0 gives 29 and updates. The checks
    // for half-time and the end therefore run once for a second, not on each physics step.
    if (static_cast<int>(std::ceil(timer)) < timerSeconds)
        updateTimerText();
}

void InGameUI::updateTimerText() {
    timerSeconds = static_cast<int>(std::ceil(timer));
    if (useCountUp) {
        // Before the match starts no time has elapsed, so the text is fixed and the half-time and
        // end checks are skipped.
        if (StateManager::Instance().NowStateIs(StateManager::CountDown)) {
            if (timerText)
                timerText->SetText("00:00");
            return;
        }
        // Counting up changes the text alone. It comes from the score manager's play time, while
        // timerSeconds still runs down and decides when half-time is.
        const int elapsed = static_cast<int>(std::ceil(ScoreManager::Instance().currentPlayTime()));
        if (timerText)
            timerText->SetText("00:" + TwoDigits(elapsed));
    } else {
        // Below zero the last text stays and nothing further is triggered.
        if (timerSeconds < 0)
            return;
        if (timerText)
            timerText->SetText("00:" + TwoDigits(timerSeconds));
    }
    if (timerText)
        timerText->SetColor(engine::Color::White());

    if (Settings().EnableHalftimeNew()) {
        const int half = Settings().TimeOfOnePlayNew() / 2;
        // In a 60 s match the half is 30, so the notice shows for 35 down to 31 with the numbers 5
        // to 1. At 30 the condition fails and the break itself follows.
        if (half < timerSeconds && timerSeconds <= half + kNoticeSeconds) {
            SetActive(HalftimeFloatUI.Get(), true);
            SetActive(HalftimeFloatTitleText.Get(), true);
            if (engine::Text* count = HalftimeFloatCountdownText.Get()) {
                count->SetText(std::to_string(timerSeconds - half));
                engine::tween::Kill(count->transform());
                // Each number starts small and grows for 0.9 s, so it is done before the next
                // second restarts it.
                count->transform().SetLocalScale(Vector3(0.1f));
                engine::tween::Scale(count->transform(), 1, 0.9f).SetEase(Ease::OutBack);
            }
        }
        // StepClock calls this only for a lower second than the last, so after the break the same
        // second doesn't come up again and the panel doesn't reopen.
        if (timerSeconds == half) {
            if (Settings().EnableIntersticialBeforeHalfTime()) {
                // Slowed before the ad, because here the panel, which also slows the game, opens
                // only in the ad's callback.
                engine::Time::SetTimeScale(SlowTimeScale);
                Ads().ShowIntersticialWhenHalftime([this] { OpenHalftimePanel(); });
            } else {
                OpenHalftimePanel();
            }
        }
    }

    if (!useCountUp && timerSeconds <= 0 && timerText) {
        engine::tween::GraphicColor(*timerText, engine::Color(1, 0, 0, 1), 0.5f);
        engine::tween::Scale(timerText->transform(), 1.3f, 0.5f).SetEase(Ease::InOutCubic);
        // With the count stopped, the time left no longer falls and StepClock doesn't call this
        // again, so the two tweens start once.
        isCountingTimer = false;
    }
}

// The half-time break.

void InGameUI::OpenHalftimePanel() {
    engine::Log::Info("Half time");
    SetActive(HalftimeFloatTitleText.Get(), false);
    if (engine::Text* count = HalftimeFloatCountdownText.Get()) {
        count->SetText("0");
        engine::tween::Kill(count->transform());
        count->transform().SetLocalScale(Vector3(0.1f));
        // Shrinks the number to a thousandth of its size, so none is seen behind the panel. The
        // notice object itself stays active until ResumeAfterHalftime hides it.
        engine::tween::Scale(count->transform(), 0.001f, 0);
    }
    SetActive(HalftimeUI.Get(), true);
    engine::Transform* title = HalftimeTitle ? &HalftimeTitle->transform() : nullptr;
    engine::Transform* accept = BiggerAcceptButton ? &BiggerAcceptButton->transform() : nullptr;
    engine::Transform* reject = BiggerRejectButton ? &BiggerRejectButton->transform() : nullptr;
    for (engine::Transform* t : {title, accept, reject}) {
        if (t)
            t->SetLocalScale(Vector3(0));
    }
    // Captures the pointers by value, because as the title's completion callback it runs after
    // this method has returned.
    auto growButtons = [accept, reject] {
        for (engine::Transform* t : {accept, reject}) {
            if (t)
                engine::tween::Scale(*t, 1, 0.3f).SetEase(Ease::InOutCubic).SetUpdate(true);
        }
    };
    // The title grows for 0.5 s and the buttons follow for 0.3 s, on real time because the game is
    // slowed. Without a title the buttons must still grow, or they would stay at scale 0 and leave
    // the break with nothing to press.
    if (title) {
        engine::tween::Scale(*title, 1, 0.5f).SetUpdate(true).OnComplete(growButtons);
    } else {
        growButtons();
    }
    // Needed here as well for the path that opens the panel without an ad before it.
    engine::Time::SetTimeScale(SlowTimeScale);
}

void InGameUI::ResumeAfterHalftime(bool makeBigger) {
    SetActive(HalftimeFloatUI.Get(), false);
    SetActive(HalftimeUI.Get(), false);
    // The re-countdown shows "ready" for 2 s of real time. The time scale goes back to 1 after the
    // same 2 s, so the match picks up speed as "go" appears.
    CountDownUI::Instance().TempCountDown();
    if (makeBigger)
        StartSizeUp();
    // A new call replaces a reset that is still waiting, so there is one pending at a time.
    StopCoroutine(normalTimeLater);
    normalTimeLater =
        Ext::DoAfterSecondsRealtime(*this, kNormalTimeAfterHalftime, [] { engine::Time::SetTimeScale(1); });
}

// The revive offer.

void InGameUI::ShowReviveUI() {
    // The match clock stands while the offer is open; ResumeAfterRevivePrompt lets it run again.
    isCountingTimer = false;
    SetActive(ReviveUI.Get(), true);
    // The number and the reject button start hidden and are brought in by ReviveCountdown, after 2
    // s and 1.5 s.
    SetActive(TimeLimitText.Get(), false);
    SetActive(ReviveRejectButton.Get(), false);
    if (Settings().EnableLevelSetting() && TextReviveAcceptButton) {
        // The flag is false until AcceptRevive has given the one revive without an ad. From then
        // on the button shows its child "Image" and centres its text.
        const bool paid = Corvane::IOUtility::PlayerPrefs::LoadEncryptedBool(FirstReviveKey, false);
        if (engine::Transform* parent = TextReviveAcceptButton->transform().parent()) {
            if (engine::Transform* image = parent->Find("Image"))
                image->gameObject().SetActive(paid);
        }
        TextReviveAcceptButton->SetAlignment(paid ? engine::TextAnchor::MiddleCenter : engine::TextAnchor::MiddleLeft);
    }
    StopCoroutine(reviveCountdown);
    reviveCountdown = StartCoroutine(ReviveCountdown());
}

engine::Routine InGameUI::ReviveCountdown() {
    co_await engine::SecondsRealtime{kRejectButtonDelay};
    if (engine::Button* reject = ReviveRejectButton.Get()) {
        reject->gameObject().SetActive(true);
        reject->transform().SetLocalScale(Vector3(0));
        engine::tween::Scale(reject->transform(), 1, 0.2f).SetUpdate(true);
    }
    // Both delays count from the opening, so the remainder is 2 - 1.5 = 0.5 s.
    co_await engine::SecondsRealtime{kReviveCountdownDelay - kRejectButtonDelay};
    // Shows 3 after 2 s, then 2, 1 and 0 a second apart, so the offer lapses 5 s after it opened.
    // The panel is tested before each number, which ends the loop when something else has closed
    // it.
    for (int n = kReviveCountdownFrom; ReviveUI && ReviveUI->activeSelf(); --n) {
        if (engine::Text* count = TimeLimitText.Get()) {
            count->gameObject().SetActive(true);
            count->SetText(std::to_string(n));
            engine::tween::Kill(count->transform());
            count->transform().SetLocalScale(Vector3(0.1f));
            engine::tween::Scale(count->transform(), 1, 1).SetEase(Ease::OutBack).SetUpdate(true);
        }
        if (n == 0) {
            // This call stops reviveCountdown, which is this very coroutine, so no work may follow
            // it here.
            ResumeAfterRevivePrompt(false);
            co_return;
        }
        co_await engine::SecondsRealtime{1};
    }
}

void InGameUI::AcceptRevive() {
    // Stopped first: otherwise the countdown could reach 0 during the ad and reject an offer the
    // player has accepted.
    StopCoroutine(reviveCountdown);
    SetActive(ReviveUI.Get(), false);
    engine::Time::SetTimeScale(SlowTimeScale);
    // With the level setting on, the first revive is given without an ad. The flag is saved before
    // the life is given, so the next offer takes the ad path below.
    if (Settings().EnableLevelSetting() && !Corvane::IOUtility::PlayerPrefs::LoadEncryptedBool(FirstReviveKey, false)) {
        Corvane::IOUtility::PlayerPrefs::SaveEncryptedBool(FirstReviveKey, true);
        ResumeAfterRevivePrompt(true);
        return;
    }
    // Either outcome ends in the resume method, which undoes the slow time scale set above.
    Ads().ShowRewardWhenInstantLifeSaver([this] { ResumeAfterRevivePrompt(true); },
                                         [this] { ResumeAfterRevivePrompt(false); });
}

void InGameUI::ResumeAfterRevivePrompt(bool giveLife) {
    // The shared end of accepting, rejecting and running out of time. Stopping the countdown keeps
    // a rejection by click from being followed by a second one at 0.
    StopCoroutine(reviveCountdown);
    isCountingTimer = true;
    engine::Time::SetTimeScale(1);
    BallHolderController* human = player.Get();
    if (giveLife) {
        --canUseReviveTimes;
        // The life is added before Fall is called, so the fall already meets the new count.
        if (human)
            ++human->LifeCount;
    }
    SetActive(TimeLimitText.Get(), false);
    SetActive(ReviveUI.Get(), false);
    // Called with or without a new life: the offer interrupts the fall, and this carries it on.
    if (human)
        human->Fall();
}

// The kill pop.

void InGameUI::ShowKillPop(int victimKills, BallHolderController& victim) {
    if (engine::Text* pop = scaleUpText.Get()) {
        // A second kill can come while the text is still rising. Stopping the tween and going back
        // to the remembered place keeps pops from climbing higher each time.
        engine::tween::Kill(pop->transform());
        pop->transform().SetLocalPosition(scaleupTextDefPos);
        pop->gameObject().SetActive(true);
        // The victim itself counts for one on top of its own kills: a victim with 3 kills shows
        // "+4", and one with none shows "+1".
        pop->SetText(std::string("+").append(std::to_string(victimKills + 1)));
        engine::tween::LocalMoveY(pop->transform(), scaleupTextDefPos.y + kKillPopRise, 0.2f).SetEase(Ease::OutExpo);
        // The wait starts anew with each kill. Otherwise the timer of the first pop would hide the
        // second one early.
        StopCoroutine(killPopHide);
        killPopHide = StartCoroutine(HideKillPopLater());
    }
    // Independent of the pop text, so the praise appears even when that text is not set.
    if (IngamePraisePopup* praise = praisePopup.Get())
        praise->ActiveDefeatedPopup(victim);
}

engine::Routine InGameUI::HideKillPopLater() {
    // Real time, so a slowed match doesn't hold the pop on screen.
    co_await engine::SecondsRealtime{kKillPopSeconds};
    if (engine::Text* pop = scaleUpText.Get()) {
        pop->gameObject().SetActive(false);
        pop->transform().SetLocalPosition(scaleupTextDefPos);
    }
}

/*
 * Runs the result screen from the moment the Result state starts until it ends. Start builds the
 * rows and subscribes to the state events; during a match each reported character fills the next
 * row from the bottom up. Open then fills the header and, directly or after an interstitial,
 * starts the buttons together with the star flight or the mission panel. Ad callbacks may return
 * late, so they check that Result is still the current state, and several also compare the
 * result's serial number. Continuing, taking a life saver or starting the roulette shifts the
 * state, and Close puts the screen back for the next match.
 */
#include "screens/result/result_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/log/format.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/paramater_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "progression/lottery/lottery_meter_window.h"
#include "progression/missions/mission_complete_ui.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/rank/rank_gauge.h"
#include "screens/rank/star_animation.h"
#include "screens/popups/skin_popups.h"
#include "screens/result/skin_get_ui.h"
#include "services/ads/ad_controller.h"
#include "services/ads/ad_manager.h"
#include "services/loading/dialog_view.h"

namespace {

using S = StateManager;
using engine::Vector3;

// The reward button's text anchors when its small roulette is hidden.
constexpr engine::Vector2 kTextAnchorMinWithoutMiniRoulette{0.28f, 0.1f};
constexpr engine::Vector2 kTextAnchorMaxWithoutMiniRoulette{0.93f, 0.9f};
// The header colours index the first four places; later places take the fourth.
constexpr int kColouredHeaderPlaces = 4;
// The header picture and its win text stand for these places.
constexpr int kPicturedPlaces = 9;
constexpr int kWinTextPlaces = 3;
// Places up to this one get the first header picture of the old layout.
constexpr int kTopHeaderPlaces = 3;

const SettingManager& Settings() {
    return SettingManager::Instance();
}
ScoreManager& Score() {
    return ScoreManager::Instance();
}
// With both settings on, ButtonsAndStars skips the star flight and goes straight to the mission
// result.
bool LotteryOn() {
    return Settings().EnableDailyMission() && Settings().EnableResultLottery();
}

// Accepts null, so callers can pass the Get() of an unassigned reference without testing it first.
void SetActive(engine::Component* component, bool active) {
    if (component)
        component->gameObject().SetActive(active);
}
void SetActive(engine::GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}

// Looked up at each use instead of being stored, so code that runs after a delay gets null when
// the gauge no longer exists.
RankGauge* Gauge() {
    return RankGauge::IsInstantiated() ? &RankGauge::Instance() : nullptr;
}
void PlaceGauge(const Vector3& at) {
    if (RankGauge* gauge = Gauge())
        gauge->transform().SetLocalPosition(at);
}

// The mission panel plays the result's missions; when its animation ends it hands over to the new-layout buttons.
void ShowMissionResult(ResultUI& screen) {
    if (MissionCompleteUI::IsInstantiated()) {
        MissionCompleteUI::Instance().ShowResult();
    } else {
        // Without a mission panel nobody would hand over later, so the buttons are asked for at
        // once.
        screen.ShowNewUIContinueButton();
    }
}
void HideMissionPanel() {
    if (MissionCompleteUI::IsInstantiated()) MissionCompleteUI::Instance().Hide();
}

// A first place of the level layout continues into the after-win skin gauge, which leads on to Back itself.
bool OpenAfterWinSkinGauge(bool watchedReward) {
    // False tells OnClickContinueButton to carry on with its ordinary way to Back.
    if (!SkinGetUI::IsInstantiated())
        return false;
    SkinGetUI& gauge = SkinGetUI::Instance();
    gauge.UpdateUI(watchedReward);
    gauge.Open();
    return true;
}
void ReserveSkinButtonPopup() {
    if (UnLockSkinButtonPopup::IsInstantiated())
        UnLockSkinButtonPopup::Instance().Reserve();
}

}  // namespace

// The first three places have texts of their own; the rest share one that takes the number, so 5
// passes "5" to order.other.
std::string ResultUI::NumToOrderText(int place) {
    switch (place) {
        case 1:
            return LangLocalizer::Loc("order.first");
        case 2:
            return LangLocalizer::Loc("order.second");
        case 3:
            return LangLocalizer::Loc("order.third");
        default:
            return LangLocalizer::Loc("order.other", std::to_string(place));
    }
}

// Walks the siblings of the in-game UI by name, which also reaches this screen while it is
// inactive, as it is from Start until Open. A sibling with the right name but no ResultUI is
// passed over.
ResultUI* ResultUI::Find() {
    if (!InGameUI::IsInstantiated())
        return nullptr;
    engine::Transform* parent = InGameUI::Instance().transform().parent();
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject& sibling = parent->GetChild(i)->gameObject();
        if (sibling.name() == ObjectName) {
            if (auto* screen = sibling.GetComponent<ResultUI>())
                return screen;
        }
    }
    return nullptr;
}

// Reads the setting on each call, so the layout follows the current value instead of the one at
// Start.
bool ResultUI::isNewUI() const {
    return Settings().EnableDailyMission();
}

// The winner was not eliminated, so first place gets the ordinary panel even with the setting on.
bool ResultUI::isKillCamMode() const {
    return Settings().EnableKillCameraResult() && Score().playerOrder > 1;
}

void ResultUI::Start() {
    gameObject().SetActive(false);
    // Counts down as characters are reported. It begins one past the last row index, because
    // OnAddPlayerName decrements before it uses the value.
    confirmedTopOrder = GameRuleController::Instance().PlayerNum();
    SetActive(RewardRouletteButton.Get(), false);
    SetActive(RewardRouletteButtonNew.Get(), false);
    SetActive(RewardGetLifeSaverButton.Get(), false);
    SetActive(ContinueButton.Get(), false);
    SetActive(ContinueButtonNew.Get(), false);
    if (rewardFullView)
        rewardFullView->resultParentUI = engine::Ref<ResultUI>(this);

    // First() limits the wiring to the first result, as adding the click listeners again would
    // make one click act twice. It also runs a frame ahead of Open, so the buttons work before
    // they appear.
    S::Result.OnStart().First().Subscribe([this] { WireButtons(); }).AddTo(subscriptions);
    S::RouletteUI.OnStart()
        .Subscribe([this] {
            if (!isNewUI()) return;
            HideMissionPanel();
            PlaceGauge(GaugeAtTitle);
            if (RankGauge* gauge = Gauge())
                gauge->ShowTitle();
        })
        .AddTo(subscriptions);
    // Each countdown starts the places afresh, so a match begins filling from the last row even if
    // the player number has changed since.
    S::CountDown.OnStart()
        .Subscribe([this] { confirmedTopOrder = GameRuleController::Instance().PlayerNum(); })
        .AddTo(subscriptions);
    // The delayed frame leaves time for the state to change again, which is why Open checks it
    // once more.
    S::Result.OnStart().DelayFrame(1).Subscribe([this] { Open(); }).AddTo(subscriptions);
    S::Result.OnEnd().Subscribe([this] { Close(); }).AddTo(subscriptions);

    engine::Ref<ResultUI> self(this);
    const auto id = Score().OnAddPlayerName.AddListener([self](engine::GameObject& character) {
        if (ResultUI* live = self.Get())
            live->OnAddPlayerName(character);
    });
    // The score event hands back an id instead of a subscription. Wrapping its removal in a
    // Disposable lets OnDestroy release it with the rest, and the check covers a ScoreManager that
    // went first.
    engine::rx::Disposable::Create([id] {
        if (ScoreManager::IsInstantiated())
            Score().OnAddPlayerName.RemoveListener(id);
    }).AddTo(subscriptions);

    BuildRows();
    LangLocalizer::AddActiveChangeListener(*this, [this] { ApplyOrderTexts(); });

    if (RewardGetLifeSaverButton)
        RewardGetLifeSaverButton->onClick.AddListener([this] { OfferLifeSaver(); });
    if (ContinueButton)
        ContinueButton->onClick.AddListener([this] { OnClickContinueButton(); });
    S::Result.OnUpdate()
        .Subscribe([this] {
            if (RouletteButotnIcon) {
                // Scaling by the frame time keeps the spin at the same degrees per second whatever
                // the frame rate.
                RouletteButotnIcon->Rotate({0, 0, MiniRouletteDegreesPerSecond * engine::Time::DeltaTime()});
            }
        })
        .AddTo(subscriptions);
    S::Result.OnPhysicsStep()
        .Subscribe([this] {
            if (rewardFullView && rewardFullView->RewardViewLight) {
                rewardFullView->RewardViewLight->Rotate({0, 0, LightDegreesPerSecond * engine::Time::FixedDeltaTime()});
            }
        })
        .AddTo(subscriptions);
    for (const auto& row : orders) {
        if (Order* order = row.Get())
            order->Reset();
    }
}

void ResultUI::OnDestroy() {
    // The subscribed lambdas hold a plain this, so they must be released before the object goes.
    subscriptions.Dispose();
}

void ResultUI::BuildRows() {
    if (!orderItemTemplate || !orderListBase)
        return;
    const int count = GameRuleController::Instance().PlayerNum();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object = engine::Instantiate(orderItemTemplate, orderListBase.Get());
        Order* order = object.GetComponent<Order>();
        // A null is stored too when the template has no Order: index i must stay the row of place
        // i + 1, and readers test for null.
        orders.emplace_back(order);
        if (order && !orderColor.empty()) {
            // The index stops at the fourth colour, and the modulo guards a shorter list: with two
            // colours, row index 3 takes colour 1. Order shows the colour for the first three
            // places and paints the rest white.
            order->SetOrder(
                i + 1,
                orderColor[static_cast<size_t>(std::min<int>(i, kColouredHeaderPlaces - 1)) % orderColor.size()]);
        }
    }
}

// Runs again when the language changes. It numbers the active rows only, so a hidden row uses up
// no place and the visible ones read 1, 2, 3 without a gap.
void ResultUI::ApplyOrderTexts() {
    if (!orderListBase || orderColor.empty())
        return;
    int k = 0;
    for (int i = 0; i < orderListBase->childCount(); ++i) {
        engine::GameObject& child = orderListBase->GetChild(i)->gameObject();
        Order* order = child.GetComponent<Order>();
        if (!order || !child.activeSelf())
            continue;
        order->SetOrder(k + 1,
                        orderColor[static_cast<size_t>(std::min(k, kColouredHeaderPlaces - 1)) % orderColor.size()]);
        ++k;
    }
}

void ResultUI::SettingNewUI() {
    SetActive(OldUI.Get(), !isNewUI());
    SetActive(NewUI.Get(), isNewUI());
    // ResetUI can bring control here many times. The flag keeps the new continue button at one
    // listener.
    if (isNewUI() && ContinueButtonNew && !newContinueWired) {
        newContinueWired = true;
        ContinueButtonNew->onClick.AddListener([this] { OnClickContinueButton(); });
    }
}

void ResultUI::ResetUI() {
    for (const auto& row : orders) {
        if (Order* order = row.Get())
            engine::Destroy(&order->gameObject());
    }
    orders.clear();
    // The human's row has just been destroyed with the others, so the reference is dropped until
    // OnAddPlayerName finds the new one.
    playersElement = {};
    BuildRows();
    SettingNewUI();
}

// Wires the reward buttons in one of two ways. With the roulette disabled, the reward and re-spin
// buttons offer double experience; otherwise a rewarded ad leads to the RouletteUI state.
void ResultUI::WireButtons() {
    const SettingManager& settings = Settings();
    if (settings.DisablePostgameAdRoulette()) {
        if (RewardRouletteButton)
            RewardRouletteButton->onClick.AddListener([this] { OfferDoubleExp(); });
        if (rewardFullView && rewardFullView->ReSpinButton) {
            rewardFullView->ReSpinButton->onClick.AddListener([this] { OfferDoubleExp(); });
        }
    } else {
        if (RewardRouletteButton) {
            RewardRouletteButton->onClick.AddListener([] {
                AdController::Instance().ShowRewardBeforeSpineRoulette(
                    [] {
                        // The ad may end after the result was left, and shifting then would pull
                        // the game out of another state.
                        if (S::Current() == &S::Result)
                            S::Instance().ShiftTo(S::RouletteUI);
                    },
                    [] {});
            });
        }
        if (RewardRouletteButtonNew) {
            RewardRouletteButtonNew->onClick.AddListener([this] {
                AdController::Instance().ShowRewardBeforeSpineRoulette(
                    [this] {
                        if (S::Current() != &S::Result)
                            return;
                        // The RouletteUI subscription places the gauge as well; doing it here puts
                        // it at the title position before the shift.
                        if (isNewUI())
                            PlaceGauge(GaugeAtTitle);
                        S::Instance().ShiftTo(S::RouletteUI);
                    },
                    [] {});
            });
        }
    }
    if (settings.HidePostgameAdButtonMiniRoulette()) {
        if (auto* text = textFreeRouletteButton ? textFreeRouletteButton->rectTransform() : nullptr) {
            // With the small roulette hidden, the text is re-anchored to a range from 28% to 93%
            // of the parent's width.
            text->SetAnchors(kTextAnchorMinWithoutMiniRoulette, kTextAnchorMaxWithoutMiniRoulette);
        }
        if (RouletteButotnIcon)
            RouletteButotnIcon->gameObject().SetActive(false);
        if (RouletteButtonNeedleIcon)
            RouletteButtonNeedleIcon->gameObject().SetActive(false);
        // Only a RectTransform has anchors. If either icon is missing or is another kind of
        // transform, the cast gives null and the video icon stays where it is.
        auto* video =
            RouletteButtonVideoIcon ? dynamic_cast<engine::RectTransform*>(RouletteButtonVideoIcon.Get()) : nullptr;
        auto* mini = RouletteButotnIcon ? dynamic_cast<engine::RectTransform*>(RouletteButotnIcon.Get()) : nullptr;
        // The video icon takes over the area of the hidden roulette icon.
        if (video && mini)
            video->SetAnchors(mini->anchorMin(), mini->anchorMax());
    }
    // One listener sets the button texts together, so a language change leaves none of them in the
    // old language.
    LangLocalizer::AddActiveChangeListener(*this, [this] {
        const std::string next = LangLocalizer::Loc("result.continue");
        if (textContinueButton)
            textContinueButton->SetText(next);
        if (textContinueButtonNew)
            textContinueButtonNew->SetText(next);
        if (textRewardLifeSaverButton)
            textRewardLifeSaverButton->SetText(LangLocalizer::Loc("result.getlifesaver"));
        SetRouletteButtonText();
        if (Settings().DisablePostgameAdRoulette() && rewardFullView && rewardFullView->textReSpinButton) {
            rewardFullView->textReSpinButton->SetText(LangLocalizer::Loc("result.doagain"));
        }
    });
}

void ResultUI::SetRouletteButtonText() {
    const std::string text =
        LangLocalizer::Loc(Settings().PostgameAdButtonTextVariation() != 0 ? "result.expbonus" : "result.freeroulette");
    if (textFreeRouletteButton)
        textFreeRouletteButton->SetText(text);
    if (textFreeRouletteButtonNew)
        textFreeRouletteButtonNew->SetText(text);
}

void ResultUI::Open() {
    // A result left within its first frame opens nothing.
    if (S::Current() != &S::Result)
        return;
    // The serial number identifies this result. Callbacks and routines carry a copy, so one that
    // returns during a later result finds a different number and does nothing.
    ++resultCount;
    const unsigned result = resultCount;
    // Clears the once-per-result mark of ShowNewUIContinueButton.
    continueShownForResult = 0;
    gameObject().SetActive(true);

    const SettingManager& settings = Settings();
    // There are four ways on: no ad before the result, an ad without a dialog, an ad that cannot
    // be shown now, and a dialog followed by an ad. Whichever is taken, the buttons start through
    // ButtonsAndStars, and after an ad only if this result is still open.
    if (!settings.ShowInterstitialBeforeResult()) {
        ButtonsAndStars();
    } else if (!settings.ShowDialogBeforeInterstitial()) {
        engine::Ref<ResultUI> self(this);
        AdController::Instance().ShowIntersticialWhenGameEnd([self, result] {
            ResultUI* live = self.Get();
            if (live && live->resultCount == result && S::Current() == &S::Result)
                live->ButtonsAndStars();
        });
    } else if (Corvane::Ads::AdManager::Instance().EnsureCanShowInterstitial() !=
                   Corvane::Ads::AdManager::Error::None ||
               !AdController::Instance().ShouldShowIntersticialWhenGameEnd()) {
        // No interstitial would follow, so the dialog announcing it is skipped as well.
        ButtonsAndStars();
    } else {
        Corvane::DialogView::Instance().Show();
        dialogRoutine = StartCoroutine(DialogThenInterstitial(result));
    }

    SetActive(UIforTop.Get(), !isKillCamMode());
    SetActive(UIforUnder2.Get(), isKillCamMode());
    ShowHeader();
    if (ExpText)
        ExpText->SetText(engine::Format("+{0}", Score().currentExp));
    if (KillCount)
        KillCount->SetText(engine::Format(" x {0}", Score().KillPerOneGame()));
    if (PlayerKillerName) {
        const BallHolderController* human = player.Get();
        // Both steps may be null: no human assigned, or a human nobody struck last. Either way the
        // text is emptied, which also removes the killer of the previous result.
        const BallHolderController* killer = human ? human->lastBlowPlayer.Get() : nullptr;
        PlayerKillerName->SetText(killer ? LangLocalizer::Loc("result.killedby", killer->PlayerName) : "");
    }
    const int count = GameRuleController::Instance().PlayerNum();
    // Rows were built for an earlier player number. With six rows and four players, indices 4 and
    // 5 are hidden.
    for (size_t i = 0; i < orders.size(); ++i) {
        if (Order* order = orders[i].Get())
            order->gameObject().SetActive(static_cast<int>(i) < count);
    }
}

// Gives the dialog its time on screen before asking for the interstitial. Close stops this
// routine, so a result left during the wait does not request the ad.
engine::Routine ResultUI::DialogThenInterstitial(unsigned result) {
    co_await engine::Seconds{DialogBeforeInterstitialSeconds};
    engine::Ref<ResultUI> self(this);
    AdController::Instance().ShowIntersticialWhenGameEnd([self, result] {
        // The dialog is hidden before the checks, so it comes down even when this result is
        // already over.
        Corvane::DialogView::Instance().Hide();
        ResultUI* live = self.Get();
        if (live && live->resultCount == result && S::Current() == &S::Result)
            live->ButtonsAndStars();
    });
}

// The old layout sets a text, a colour and one of two pictures, then returns. The new layout uses
// the rank gauge and either the lottery's header or a picture for each place.
void ResultUI::ShowHeader() {
    const int place = Score().playerOrder;
    if (!isNewUI()) {
        if (OrderHeaderText)
            OrderHeaderText->SetText(NumToOrderText(place));
        if (OrderHeaderBase) {
            if (!orderColor.empty()) {
                // Clamping keeps the index within the first four colours: place 6 gives 3, and
                // place 0 gives 0.
                const int index = std::clamp(place - 1, 0, kColouredHeaderPlaces - 1);
                OrderHeaderBase->SetColor(orderColor[static_cast<size_t>(index) % orderColor.size()]);
            }
            OrderHeaderBase->SetSprite(place <= kTopHeaderPlaces ? HeaderImageTop3 : HeaderImageUnder4);
        }
        return;
    }
    RankGauge* gauge = Gauge();
    // Both are hidden first, since the previous result may have left them visible and the branches
    // below show them only for some places.
    SetActive(HeaderImage.Get(), false);
    SetActive(WinText.Get(), false);
    if (Settings().EnableResultLottery()) {
        SetActive(RankImage.Get(), false);
        PlaceGauge(GaugeAtLotteryHeader);
    } else {
        if (RankImage) {
            RankImage->gameObject().SetActive(true);
            RankImage->SetSprite(gauge && gauge->RankIcon() ? gauge->RankIcon()->sprite() : nullptr);
        }
        if (textMythicRank)
            textMythicRank->SetText("");
        // Beyond place 9, or past the end of a shorter sprite list, the header picture and the win
        // text both stay hidden. Places 4 to 9 get a picture without the text.
        if (place >= 1 && place <= kPicturedPlaces && HeaderImage &&
            static_cast<size_t>(place) <= HeaderSpriteList.size()) {
            HeaderImage->SetSprite(HeaderSpriteList[static_cast<size_t>(place - 1)]);
            HeaderImage->gameObject().SetActive(true);
            if (place <= kWinTextPlaces && WinText) {
                WinText->SetText(LangLocalizer::Loc("result.win." + std::to_string(place)));
                WinText->gameObject().SetActive(true);
            }
        }
        PlaceGauge(GaugeAtNewHeader);
    }
    if (gauge) {
        gauge->ShowResult();
        gauge->FirstPlaceSet();
    }
}

// The lottery goes straight to the mission result. Otherwise the star flight runs first and, in
// the new layout, opens the mission result itself once the gauge has been updated.
void ResultUI::ButtonsAndStars() {
    revealRoutine = StartCoroutine(ButtonReveal());
    if (!LotteryOn()) {
        starRoutine = StartCoroutine(StarFlight());
    } else {
        ShowMissionResult(*this);
    }
    SetActive(rewardFullView.Get(), false);
}

void ResultUI::Pop(engine::Transform& transform, engine::Ease ease) {
    // An earlier tween on the same transform would fight over the scale, so it is stopped first.
    // The scale is zeroed before activation so that the button does not flash up at full size.
    engine::tween::Kill(transform);
    transform.SetLocalScale(Vector3(0));
    transform.gameObject().SetActive(true);
    engine::tween::Scale(transform, 1, PopSeconds).SetEase(ease);
}

engine::Routine ResultUI::ButtonReveal() {
    const SettingManager& settings = Settings();
    const int place = Score().playerOrder;
    // A frequency of 0.3 offers a reward in about three results out of ten, and 0 offers none. One
    // draw serves both kinds of reward.
    const bool offered = engine::Random::Value() < settings.ResultRewardFrequency();
    engine::Button* rewardButton = nullptr;
    float wait = NoRewardDelay;
    // Good places get the roulette button and lower ones may get the life saver. With neither,
    // rewardButton stays null and only the wait before the continue button remains.
    if (offered && place <= settings.OrderOfViewingRewardWithinThis()) {
        rewardButton = RewardRouletteButton.Get();
        wait = RouletteButtonDelay;
    } else if (offered && settings.EnablePresentLifeSaverWhenLowOrder()) {
        rewardButton = RewardGetLifeSaverButton.Get();
        wait = LifeSaverButtonDelay;
    }
    // The button may be destroyed during the wait, so a Ref crosses the co_await instead of the
    // raw pointer.
    engine::Ref<engine::Button> shown(rewardButton);
    co_await engine::Seconds{wait};
    if (engine::Button* button = shown.Get())
        Pop(button->transform(), engine::Ease::OutBack);
    co_await engine::Seconds{AfterRewardSeconds};

    // If neither branch applies, the new layout is on and its continue button comes from
    // ShowNewUIContinueButton after the missions.
    if (ParamaterManager::Instance().UseNewUI()) {
        if (Score().IsFirstResult())
            ReserveSkinButtonPopup();
        if (ContinueButton)
            Pop(ContinueButton->transform(), engine::Ease::Unset);
    } else if (!isNewUI()) {
        if (ContinueButton)
            Pop(ContinueButton->transform(), engine::Ease::Unset);
        if (ContinueButtonNew)
            Pop(ContinueButtonNew->transform(), engine::Ease::Unset);
    }
    revealRoutine = {};
}

void ResultUI::LaunchStar(const Vector3& start, const Vector3& goal, bool updatesGauge) {
    if (!ExpStarTemplate)
        return;
    engine::GameObject& object = engine::Instantiate(ExpStarTemplate, &transform());
    // The template may be kept inactive, and its copy would start out inactive too.
    object.SetActive(true);
    StarAnimation* star = object.GetComponent<StarAnimation>();
    if (!star)
        return;
    // Only one star per flight is launched with this flag, so the gauge is not updated again for
    // each star.
    if (updatesGauge) {
        star->OnComplete.AddListener([] {
            if (RankGauge* gauge = Gauge())
                gauge->OnUpdateView(Score().Exp());
        });
    }
    star->PlayLocal(start, goal);
}

engine::Routine ResultUI::StarFlight() {
    RankGauge* gauge = Gauge();
    if (gauge && Settings().EnableLevelSetting())
        gauge->transform().SetLocalPosition(GaugeAtLevelLayout);
    // The goal is read before the wait and the start after it. Stars are children of this screen,
    // so both are used as positions in its local space.
    const Vector3 goal = gauge ? gauge->transform().localPosition() : Vector3(0);
    co_await engine::Seconds{StarDelay};

    // The experience text is the fallback start, and kill camera mode keeps it. The new layout
    // starts from the header picture, the old one from the human's row.
    Vector3 start = ExpText ? ExpText->transform().localPosition() : Vector3(0);
    if (isNewUI()) {
        if (HeaderImage)
            start = HeaderImage->transform().localPosition();
    } else if (!isKillCamMode()) {
        if (Order* row = playersElement.Get()) {
            // StarPos is relative to the list, so the list's own offset is added: (120, -80) in a
            // list at (0, 200) gives (120, 120).
            start = row->StarPos() + (orderListBase ? orderListBase->localPosition() : Vector3(0));
        }
    }
    // One star flies in any case, so the extras are the experience less one, up to MaxExtraStars.
    // An experience of 0 would give -1 and is clamped to no extras.
    const int more = std::clamp(Score().currentExp - 1, 0, MaxExtraStars);
    LaunchStar(start, goal, !isNewUI());
    for (int i = 0; i < more; ++i) {
        // The first extra leaves in the same frame as the leading star, and each later one a frame
        // after the one before. Four extras therefore spread over three more frames.
        if (i > 0)
            co_await engine::NextFrame{};
        LaunchStar(start, goal, false);
    }
    if (isNewUI()) {
        engine::Ref<ResultUI> self(this);
        // In the new layout no star carries the gauge update. It is made here after the last
        // launch, and its completion opens the mission result.
        if (RankGauge* live = Gauge()) {
            live->OnUpdateView(Score().Exp(), [self] {
                if (ResultUI* screen = self.Get())
                    ShowMissionResult(*screen);
            });
        }
    }
    starRoutine = {};
}

void ResultUI::OnAddPlayerName(engine::GameObject& object) {
    // Characters are reported from last place to first. With eight players the first report turns
    // 8 into 7, which is row index 7 and place 8; the eighth report reaches index 0. The count
    // also drops for a report that fills no row, so later places stay right.
    --confirmedTopOrder;
    const auto* character = object.GetComponent<BallHolderController>();
    const bool listed = confirmedTopOrder >= 0 && confirmedTopOrder < static_cast<int>(orders.size());
    if (!character || !listed)
        return;
    Order* row = orders[static_cast<size_t>(confirmedTopOrder)].Get();
    if (!row)
        return;
    if (!isNewUI()) {
        row->SetName(character->PlayerName);
        row->SetIcon(character->Rank);
        // The row index is zero-based, while CalcExp is given the place, hence the + 1.
        row->SetExp(ScoreManager::CalcExp(character->killCount, confirmedTopOrder + 1));
    }
    // The human's row is the human's character, whatever nickname a bot may share with it.
    if (character == player.Get()) {
        playersElement = engine::Ref<Order>(row);
        // This follows SetIcon because it replaces the icon's sprite with the one for the human's
        // current rank.
        row->SetIsPlayer();
    }
}

void ResultUI::OfferLifeSaver() {
    const unsigned result = resultCount;
    engine::Ref<ResultUI> self(this);
    AdController::Instance().ShowRewardBeforeGetLifeSaverWhenResult(
        [self, result] {
            ResultUI* live = self.Get();
            if (!live || live->resultCount != result || S::Current() != &S::Result)
                return;
            // Marks the result as continued, so a click on the continue button cannot lead on a
            // second time.
            live->continuedResult = result;
            if (BallHolderController* human = live->player.Get())
                human->LifeCount += 1;
            S::Instance().ShiftTo(S::Back);
        },
        [] {});
}

// The reward view opens only after the ad succeeds and while Result is still current.
void ResultUI::OfferDoubleExp() {
    engine::Ref<ResultUI> self(this);
    AdController::Instance().ShowRewardWhenDoubleExp(
        [self] {
            if (ResultUI* live = self.Get(); live && S::Current() == &S::Result)
                live->ShowRewardFullView();
        },
        [] {});
}

void ResultUI::OnClickDoubleExpButton() {
    // Until Close clears it, the flag lets OnClickContinueButton go to Back without an
    // interstitial, and it is handed to the after-win skin gauge.
    watchReward = true;
    if (ExpText)
        ExpText->SetText(engine::Format("+{0}exp", Score().currentExp * 2));
    AdController::Instance().ShowRewardWhenDoubleExp([] { Score().AddExtExp(2); }, [] {});
}

void ResultUI::ShowRewardFullView() {
    SetActive(RewardRouletteButton.Get(), false);
    SetActive(RewardRouletteButtonNew.Get(), false);
    SetActive(ContinueButton.Get(), false);
    SetActive(ContinueButtonNew.Get(), false);
    // The reveal of the continue button would stand over the reward view: it stops here.
    StopCoroutine(revealRoutine);
    revealRoutine = {};
    RewardFullView* view = rewardFullView.Get();
    if (!view)
        return;
    // The animation was started on the view, so it has to be stopped there and not on this screen.
    // Stopping it first keeps two animations from running when the reward view is opened again.
    if (buttonAnimationRoutine)
        view->StopCoroutine(buttonAnimationRoutine);
    buttonAnimationRoutine = {};
    view->gameObject().SetActive(true);
    SetActive(view->ReSpinButton.Get(), false);
    SetActive(view->EndButton.Get(), false);
    buttonAnimationRoutine = view->StartCoroutine(view->ShowButtonAnimation(reward));
    reward.action.Invoke();
}

void ResultUI::ShowNewUIContinueButton() {
    // Once per result: the panel's star flight and its last row may both hand over.
    if (continueShownForResult == resultCount) return;
    continueShownForResult = resultCount;
    // Without the lottery, the roulette button pops at once and the continue button after
    // AfterRewardSeconds. With it, both stay hidden and the lottery window takes over.
    if (!Settings().EnableResultLottery()) {
        if (RewardRouletteButtonNew)
            Pop(RewardRouletteButtonNew->transform(), engine::Ease::OutBack);
        engine::Ref<engine::Button> next = ContinueButtonNew;
        // The button is passed as a parameter because a coroutine copies its parameters into its
        // own frame. A capture would live in the temporary lambda, which is gone before the wait
        // ends.
        revealRoutine = StartCoroutine([](engine::Ref<engine::Button> button) -> engine::Routine {
            co_await engine::Seconds{AfterRewardSeconds};
            if (engine::Button* live = button.Get())
                Pop(live->transform(), engine::Ease::Unset);
        }(next));
        return;
    }
    // The leading :: names the type, since the member of the same name hides it inside this class.
    if (::LotteryMeterWindow* lottery = LotteryMeterWindow.Get()) {
        lottery->gameObject().SetActive(true);
        lottery->Init(*this);
        lottery->Show();
    }
    SetActive(RewardRouletteButtonNew.Get(), false);
    SetActive(ContinueButtonNew.Get(), false);
}

void ResultUI::OnClickContinueButton() {
    // Once per result: the lottery and the buttons may all ask, only the first leads on.
    if (S::Current() != &S::Result || continuedResult == resultCount)
        return;
    // Set before any ad is requested, so a second click during the ad is already turned away.
    continuedResult = resultCount;
    const unsigned result = resultCount;
    const SettingManager& settings = Settings();
    RankGauge* gauge = Gauge();
    if (settings.EnableLevelSetting()) {
        if (gauge)
            gauge->FirstPlaceSet();
        // First place may pass to the skin gauge. This screen is then hidden while the state
        // remains Result, and no shift happens here.
        if (Score().playerOrder == 1 && OpenAfterWinSkinGauge(watchReward)) {
            gameObject().SetActive(false);
            return;
        }
    }
    if (isNewUI()) {
        HideMissionPanel();
        PlaceGauge(GaugeAtTitle);
        if (gauge)
            gauge->ShowTitle();
    }
    // The player has already been through an ad for this result, or had the interstitial step
    // before it, so no other is requested on the way out.
    if (watchReward || settings.ShowInterstitialBeforeResult()) {
        S::Instance().ShiftTo(S::Back);
        return;
    }
    engine::Ref<ResultUI> self(this);
    AdController::Instance().ShowIntersticialWhenGameEnd([self, result] {
        ResultUI* live = self.Get();
        // The skip for a repeated click does not cover a state change during the ad, so state and
        // serial number are checked again before the shift.
        if (live && live->resultCount == result && S::Current() == &S::Result)
            S::Instance().ShiftTo(S::Back);
    });
}

// Flips the rank picture: it shrinks to nothing over a half turn, changes sprite and text while
// invisible, then grows back over the second half. The sprite is held as a raw pointer, so it must
// stay valid until the middle of the flip.
void ResultUI::ChangeRankIcon(const engine::Sprite* sprite, const std::string& rankText) {
    if (!isNewUI() || !gameObject().activeInHierarchy() || !RankImage)
        return;
    engine::Transform& image = RankImage->transform();
    engine::Ref<engine::Image> target = RankImage;
    engine::Ref<engine::Text> text = textMythicRank;
    // A flip still running is stopped first, so two sequences do not turn and scale the same
    // image.
    engine::tween::Kill(image);
    engine::Sequence::Create()
        .Append(engine::tween::LocalRotate(image, {0, 0, 180}, FlipSeconds))
        .Join(engine::tween::Scale(image, 0, FlipSeconds))
        .AppendCallback([target, text, sprite, rankText] {
            if (engine::Image* live = target.Get()) {
                live->SetSprite(sprite);
                // An angle of -180 looks the same as 180, and turning on from there to 0 continues
                // in the same direction instead of winding back.
                live->transform().SetLocalEulerAngles({0, 0, -180});
            }
            if (engine::Text* label = text.Get())
                label->SetText(rankText);
        })
        .Append(engine::tween::LocalRotate(image, {0, 0, 0}, FlipSeconds))
        .Join(engine::tween::Scale(image, 1, FlipSeconds))
        .SetTarget(image);
}

void ResultUI::Close() {
    watchReward = false;
    // The routines are stopped before the buttons are hidden, otherwise a reveal still waiting
    // could pop a button back up after the result.
    StopCoroutine(revealRoutine);
    StopCoroutine(starRoutine);
    StopCoroutine(dialogRoutine);
    revealRoutine = {};
    starRoutine = {};
    dialogRoutine = {};
    gameObject().SetActive(false);
    SetActive(RewardRouletteButton.Get(), false);
    SetActive(RewardRouletteButtonNew.Get(), false);
    SetActive(RewardGetLifeSaverButton.Get(), false);
    SetActive(ContinueButton.Get(), false);
    SetActive(ContinueButtonNew.Get(), false);
    // The place countdown, the human's row and the row contents are cleared together, so the next
    // match starts from its last place with blank rows.
    confirmedTopOrder = GameRuleController::Instance().PlayerNum();
    playersElement = {};
    for (const auto& row : orders) {
        if (Order* order = row.Get())
            order->Reset();
    }
    // The lottery window is hidden separately through its own Hide, as it is not among the buttons
    // above.
    if (Settings().EnableResultLottery()) {
        if (::LotteryMeterWindow* lottery = LotteryMeterWindow.Get())
            lottery->Hide();
    }
}

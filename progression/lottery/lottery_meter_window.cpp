/*
 * Runs the lottery on the result screen from the offer to the payout and the way onward. Init
 * wires the buttons, and Show either starts the offer at once or leaves RewardCheck polling for an
 * ad. A button press goes through DisableButton, which stops the meter and fixes the amounts
 * before anything is paid. Each payout path sets paid, adds the experience and starts
 * CollectingStarsAnimation, whose first star sets off the gauge and then the continue step. The
 * flags stopped and paid guard the whole sequence, and Hide clears them, so it has to run between
 * two results.
 */
#include "progression/lottery/lottery_meter_window.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "framework/core/behaviour_extensions.h"
#include "match/progress/score_manager.h"
#include "progression/missions/mission_manager.h"
#include "screens/rank/rank_gauge.h"
#include "screens/rank/star_animation.h"
#include "screens/result/result_ui.h"
#include "services/ads/ad_controller.h"
#include "services/ads/ad_manager.h"

namespace {

ScoreManager& Score() { return ScoreManager::Instance(); }
RankGauge* Gauge() { return RankGauge::IsInstantiated() ? &RankGauge::Instance() : nullptr; }

void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

engine::Image* ImageOf(engine::Component* component) {
    return component ? component->GetComponent<engine::Image>() : nullptr;
}
// The cap is the button's first child, so reordering the children changes which image is greyed
// and restored.
engine::Image* FirstChildImageOf(engine::Component* component) {
    if (!component || component->transform().childCount() == 0) return nullptr;
    return component->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
}
void PlaceNextButton(EffectButton* next, const engine::Vector2& at) {
    if (!next) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&next->transform())) rect->SetAnchoredPosition(at);
}

}  // namespace

bool LotteryMeterWindow::RewardIsFree() { return Score().PlayCount() == 1; }

bool LotteryMeterWindow::RewardedAdLoaded() {
    return Corvane::Ads::AdManager::Instance().IsRewardBasedVideoLoaded();
}

// Returns early while paid is set, so a repeated call cannot rearm the buttons of a result already
// paid out.
void LotteryMeterWindow::Init(ResultUI& screen) {
    if (paid) return;
    resultUI = engine::Ref<ResultUI>(&screen);
    stopped = false;
    if (meter) meter->Init();
    rewardButtonTween.Kill();
    if (LotteryMeterCanvasGroup) LotteryMeterCanvasGroup->alpha = 0;
    if (rewardButton) rewardButton->transform().SetLocalScale(engine::Vector3(0));
    if (rewardButton) {
        // Init can run many times on the same buttons; without the removal, each run would add
        // another handler per click.
        rewardButton->onClick.RemoveAllListeners();
        rewardButton->onClick.AddListener([this] { OnClickLotteryButton(); });
    }
    if (nextButton) {
        nextButton->onClick.RemoveAllListeners();
        nextButton->onClick.AddListener([this] { OnclickNextButton(); });
    }
    engine::Image* image = ImageOf(rewardButton.Get());
    engine::Image* cap = FirstChildImageOf(rewardButton.Get());
    // Fully transparent black marks the colours as not yet captured. They are read once, before
    // DisableButton can grey the button, and each later Init puts them back.
    if (defaultButtonColor == engine::Color{0, 0, 0, 0}) {
        if (image) defaultButtonColor = image->color();
        if (cap) defaultCapColor = cap->color();
    }
    if (image) image->SetColor(defaultButtonColor);
    if (cap) cap->SetColor(defaultCapColor);
}

void LotteryMeterWindow::Show() {
    // Once per result: a second call after the payout offers nothing more.
    if (paid) return;
    collectedStarAmout = Score().currentExp;
    if (LotteryMeterCanvasGroup) LotteryMeterCanvasGroup->blocksRaycasts = true;
    if (nextButtonText) nextButtonText->SetText(std::to_string(collectedStarAmout));
    PlaceNextButton(nextButton.Get(), NextButtonWithMeter);
    SetActive(rewardIcon.Get(), true);
    SetActive(nextButton.Get(), true);
    if (RewardIsFree()) {
        // The fixed offer replaces the match's experience here: 20 under a slot of rate 3 pays 60.
        collectedStarAmout = FirstMatchOffer;
        SetActive(rewardIcon.Get(), false);
        SetActive(nextButton.Get(), false);
    }
    // The first match's reward plays no ad, so it need not wait for one.
    if (RewardIsFree() || RewardedAdLoaded()) {
        EnabledButton();
        StartOffer();
        return;
    }
    SetActive(rewardButton.Get(), false);
    if (LotteryMeterCanvasGroup) {
        LotteryMeterCanvasGroup->alpha = 0;
        LotteryMeterCanvasGroup->blocksRaycasts = false;
    }
    // A second Show while still waiting would otherwise leave two polls running, and each would
    // start its own offer.
    StopCoroutine(RewardCheckRoutine);
    RewardCheckRoutine = StartCoroutine(RewardCheck());
    PlaceNextButton(nextButton.Get(), NextButtonAlone);
}

// Starts three coroutines that run side by side: the button pulse, the meter with its amount text,
// and the ad check that shows or hides the reward button.
void LotteryMeterWindow::StartOffer() {
    StartCoroutine(ShowNormalButton());
    StartCoroutine(PlaySpinning());
    StartCoroutine(checkIsReward());
}

engine::Routine LotteryMeterWindow::RewardCheck() {
    while (!RewardedAdLoaded()) co_await engine::NextFrame{};
    RewardCheckRoutine = {};
    if (stopped) co_return;  // the next button was taken meanwhile
    // Read again because the wait can last many frames since Show took its value.
    collectedStarAmout = Score().currentExp;
    EnabledButton();
    StartOffer();
}

void LotteryMeterWindow::EnabledButton() {
    SetActive(nextButton.Get(), !RewardIsFree());
    if (rewardButton) {
        rewardButton->SetInteractable(true);
        rewardButton->gameObject().SetActive(true);
        // Grows from the zero scale set in Init. It lasts 0.3 seconds and the pulse starts at
        // 0.35, so the two tweens do not compete for the scale.
        engine::tween::Scale(rewardButton->transform(), 1, EnableSeconds).SetEase(engine::Ease::OutBack);
    }
    if (LotteryMeterCanvasGroup) {
        engine::tween::Fade(*LotteryMeterCanvasGroup, 1, EnableSeconds).SetEase(engine::Ease::Linear);
    }
}

engine::Routine LotteryMeterWindow::ShowNormalButton() {
    if (RewardIsFree()) SetActive(nextButton.Get(), false);
    co_await engine::Seconds{PulseDelay};
    if (!stopped && rewardButton) {
        rewardButtonTween.Kill();
        // Loops without end, 0.4 seconds up and 0.4 back, so it runs until something kills it:
        // DisableButton, Hide or the next Init.
        rewardButtonTween = engine::tween::Scale(rewardButton->transform(), PulseScale, PulseHalfSeconds)
                                .SetEase(engine::Ease::InOutQuad)
                                .SetLoops(-1, engine::LoopType::Yoyo);
    }
    co_await engine::Seconds{NextButtonDelay};
    // Once a button is pressed the choice is made: the next button does not come back.
    if (!stopped) SetActive(nextButton.Get(), !RewardIsFree());
}

engine::Routine LotteryMeterWindow::PlaySpinning() {
    if (!meter) co_return;
    meter->PlaySpinning();
    // Gives the meter's own coroutine a frame to pick a slot before the text is first written.
    co_await engine::NextFrame{};
    while (meter && meter->IsSpinning()) {
        if (LotterySlotItem* slot = meter->CurrentSlotItem(); slot && ratedResultAmountText) {
            ratedResultAmountText->SetText(std::to_string(collectedStarAmout * slot->rate));
        }
        co_await engine::NextFrame{};
    }
}

// Checked every frame because an ad can become available or stop being so while the offer is up;
// the free reward stays visible regardless.
engine::Routine LotteryMeterWindow::checkIsReward() {
    while (true) {
        SetActive(rewardButton.Get(), RewardIsFree() || RewardedAdLoaded());
        co_await engine::NextFrame{};
    }
}

// Has to run before the payout, since it sets currentAmountMoney. With an offer of 12 and a slot
// of rate 3 that is 36; without a meter or a current slot it stays 12 and the rate 1.
void LotteryMeterWindow::DisableButton(bool isReward) {
    stopped = true;
    ItemRate = 1;
    currentAmountMoney = collectedStarAmout;
    if (meter) {
        meter->StopSpin();
        if (LotterySlotItem* slot = meter->CurrentSlotItem()) {
            currentAmountMoney = collectedStarAmout * slot->rate;
            ItemRate = slot->rate;
        }
    }
    if (isReward) {
        SetActive(nextButton.Get(), false);
    } else {
        if (engine::Image* image = ImageOf(rewardButton.Get())) image->SetColor(GreyButton);
        if (engine::Image* cap = FirstChildImageOf(rewardButton.Get())) cap->SetColor(GreyCap);
    }
    if (rewardButton) {
        rewardButton->SetInteractable(false);
        rewardButtonTween.Kill();
        // The growth tween from EnabledButton is not held in rewardButtonTween, so it is killed
        // through its target. Either tween may be cut off midway, hence the scale set to 1 below.
        engine::tween::Kill(rewardButton->transform());
        rewardButton->transform().SetLocalScale(engine::Vector3(1));
    }
}

// DisableButton sets stopped before the ad opens, so further presses are ignored while it plays;
// paid is set only when a payout is really made.
void LotteryMeterWindow::OnClickLotteryButton() {
    if (stopped || paid) return;
    DisableButton(true);
    if (RewardIsFree()) {
        paid = true;
        Score().AddLotteryExp(currentAmountMoney);
        StartCoroutine(CollectingStarsAnimation(true));
        return;
    }
    engine::Ref<LotteryMeterWindow> self(this);
    AdController::Instance().ShowRewardGetLottery(
        [self] {
            LotteryMeterWindow* live = self.Get();
            // Whichever callback pays first sets paid, so the other one cannot pay the same result
            // again.
            if (!live || live->paid) return;
            live->paid = true;
            Score().AddLotteryExp(live->currentAmountMoney);
            if (MissionManager::IsInstantiated()) {
                MissionManager::Instance().CheckSetValue(MissionObject::MissionType::RouletSpin, 1);
            }
            live->StartCoroutine(live->CollectingStarsAnimation(true));
        },
        [self](Corvane::Ads::AdManager::Error error) {
            engine::Log::Error("lottery: the rewarded ad failed: " + std::string(Corvane::Ads::AdManager::ErrorName(error)));
            if (LotteryMeterWindow* live = self.Get()) live->PayAfterFailedAd();
        });
}

void LotteryMeterWindow::PayAfterFailedAd() {
    // The next button is gone and the reward button spent: the plain experience is paid and the screen leads on,
    // so a failed ad neither loses the match's experience nor leaves the player without a way on.
    if (paid) return;
    paid = true;
    Score().AddLotteryExp(collectedStarAmout);
    StartCoroutine(CollectingStarsAnimation(false));
}

void LotteryMeterWindow::OnclickNextButton() {
    if (stopped || paid) return;
    DisableButton(false);
    paid = true;
    // Pays the plain offer, not currentAmountMoney, which DisableButton has already multiplied by
    // the slot's rate.
    Score().AddLotteryExp(collectedStarAmout);
    StartCoroutine(CollectingStarsAnimation(false));
}

// Only one star per payout may carry updatesGauge, because its landing leads to the continue
// click. The chain is star, gauge count, ContinueDelay, then OnClickContinueButton; each step
// looks the window up again, as it may be gone by then.
void LotteryMeterWindow::LaunchStar(const engine::Vector3& start, const engine::Vector3& goal, bool updatesGauge) {
    ResultUI* screen = resultUI.Get();
    engine::Ref<LotteryMeterWindow> self(this);
    auto gaugeThenContinue = [self] {
        LotteryMeterWindow* live = self.Get();
        if (!live) return;
        auto onward = [self] {
            LotteryMeterWindow* window = self.Get();
            if (!window) return;
            Corvane::BehaviourExtensions::DoAfterSeconds(*window, ContinueDelay, [self] {
                LotteryMeterWindow* again = self.Get();
                if (ResultUI* result = again ? again->resultUI.Get() : nullptr) result->OnClickContinueButton();
            });
        };
        // Without a gauge there is no count to wait for, so only the delay remains.
        if (RankGauge* gauge = Gauge()) {
            gauge->OnUpdateView(Score().Exp(), onward);
        } else {
            onward();
        }
    };
    StarAnimation* star = nullptr;
    if (ExpStarTemplate && screen) {
        engine::GameObject& object = engine::Instantiate(ExpStarTemplate, &screen->transform());
        object.SetActive(true);
        star = object.GetComponent<StarAnimation>();
    }
    if (!star) {
        // Without a star to wait for, the gauge counts up at once.
        if (updatesGauge) gaugeThenContinue();
        return;
    }
    if (updatesGauge) star->OnComplete.AddListener(gaugeThenContinue);
    star->PlayLocal(start, goal);
}

engine::Routine LotteryMeterWindow::CollectingStarsAnimation(bool isReward) {
    RankGauge* gauge = Gauge();
    const engine::Vector3 goal = gauge ? gauge->transform().localPosition() : engine::Vector3(0);
    co_await engine::Seconds{StarDelay};
    LaunchStar(StarStart, goal, true);
    const int most = isReward ? MaxRewardStars : MaxNextStars;
    // One star has already flown, hence the minus one. If currentExp reads 12, a reward sends 11
    // more and the next button 10; at 0 the clamp gives none.
    co_await AddExternalStar(std::clamp(Score().currentExp - 1, 0, most), StarStart, goal);
}

// Sends one star per frame, the first at once. The vectors are taken by value so that the
// coroutine keeps its own copies across the waits.
engine::Routine LotteryMeterWindow::AddExternalStar(int count, engine::Vector3 start, engine::Vector3 goal) {
    for (int i = 0; i < count; ++i) {
        if (i > 0) co_await engine::NextFrame{};
        LaunchStar(start, goal, false);
    }
}

void LotteryMeterWindow::Hide() {
    gameObject().SetActive(false);
    // A poll left running could start an offer after the window was hidden.
    StopCoroutine(RewardCheckRoutine);
    RewardCheckRoutine = {};
    rewardButtonTween.Kill();
    stopped = false;
    paid = false;
}

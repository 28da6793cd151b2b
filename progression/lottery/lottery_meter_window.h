#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/lottery/lottery_meter.h"
#include "screens/widgets/effect_button.h"

class ResultUI;

// The result screen's lottery: the match's experience is offered plain (the next button) or multiplied by the
// slot under the swinging arrow (the reward button, which plays a rewarded ad, free on the very first match). The
// payout is made once per result; stars then fly into the rank gauge and the result screen continues by itself.
// Without a loaded ad the meter waits, hidden, while the next button stays available; an ad that fails pays the
// plain experience and leads on.
class LotteryMeterWindow : public engine::Component {
  public:
    // On the very first match the offer is this much experience, and the next button never shows.
    static constexpr int FirstMatchOffer = 20;
    // The next button's place with the meter shown and while the meter waits for an ad (anchored, canvas units).
    static constexpr engine::Vector2 NextButtonWithMeter{0, -233};
    static constexpr engine::Vector2 NextButtonAlone{0, 180};
    // The meter fades in and the reward button grows in this long (seconds).
    static constexpr float EnableSeconds = 0.3f;
    // The reward button starts pulsing after PulseDelay, to PulseScale, PulseHalfSeconds each way; the next button
    // shows NextButtonDelay after that.
    static constexpr float PulseDelay = 0.35f;
    static constexpr float PulseScale = 1.05f;
    static constexpr float PulseHalfSeconds = 0.4f;
    static constexpr float NextButtonDelay = 1.3f;
    // The greyed reward button after the next button was taken.
    static constexpr engine::Color GreyButton{48 / 255.0f, 48 / 255.0f, 48 / 255.0f, 1};
    static constexpr engine::Color GreyCap{91 / 255.0f, 91 / 255.0f, 91 / 255.0f, 1};
    // Stars: the first after StarDelay, from StarStart (local to the result screen); at most MaxRewardStars more
    // after the reward, MaxNextStars after the next button. The screen continues ContinueDelay after the gauge.
    static constexpr float StarDelay = 0.6f;
    static constexpr engine::Vector3 StarStart{0, -500, 0};
    static constexpr int MaxRewardStars = 30;
    static constexpr int MaxNextStars = 10;
    static constexpr float ContinueDelay = 1.5f;

    // Authored.
    engine::Ref<LotteryMeter> meter;
    engine::Ref<engine::Text> ratedResultAmountText;
    engine::Ref<EffectButton> rewardButton;
    engine::Ref<EffectButton> nextButton;
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> nextButtonText;
    engine::Ref<engine::CanvasGroup> LotteryMeterCanvasGroup;
    // Builds one experience star (an object carrying a StarAnimation).
    engine::Prefab ExpStarTemplate;

    void Init(ResultUI& resultUI);
    void Show();
    void Hide();
    void OnClickLotteryButton();
    void OnclickNextButton();
    int GetCurrentAmountMoney() const { return currentAmountMoney; }
    int GetRate() const { return ItemRate; }
    // The experience on offer.
    int CollectedStarAmount() const { return collectedStarAmout; }
    // Whether this result's experience has been paid.
    bool Paid() const { return paid; }

  private:
    void EnabledButton();
    void DisableButton(bool isReward);
    void StartOffer();
    // Pays the plain offer when the ad for the multiplied one has failed.
    void PayAfterFailedAd();
    engine::Routine RewardCheck();
    engine::Routine ShowNormalButton();
    engine::Routine PlaySpinning();
    engine::Routine checkIsReward();
    engine::Routine CollectingStarsAnimation(bool isReward);
    engine::Routine AddExternalStar(int count, engine::Vector3 start, engine::Vector3 goal);
    void LaunchStar(const engine::Vector3& start, const engine::Vector3& goal, bool updatesGauge);
    // Whether the reward needs no ad: the very first match.
    static bool RewardIsFree();
    static bool RewardedAdLoaded();

    engine::RoutineHandle RewardCheckRoutine;
    engine::Ref<ResultUI> resultUI;
    int collectedStarAmout = 0;
    engine::Tween rewardButtonTween;
    int currentAmountMoney = 0;
    engine::Color defaultButtonColor{0, 0, 0, 0};
    engine::Color defaultCapColor{0, 0, 0, 0};
    int ItemRate = 1;
    // A button was pressed: the meter stopped and the payout chosen.
    bool stopped = false;
    // The payout was made; only Hide, at the end of the result, clears it.
    bool paid = false;
};

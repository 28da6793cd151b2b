#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/routine/routine.h"
#include "engine/rx/disposable.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/roulette/reward_full_view.h"
#include "screens/result/order.h"

class BallHolderController;
class LotteryMeterWindow;

namespace engine {
struct Sprite;
}

// The screen after every match, shown from one frame after Result starts until it ends: the finishing order with
// each character's experience, the human's experience, knock-outs and attacker, experience stars flying into the
// rank gauge, one rewarded button (a roulette spin or double experience for a good place, a spare life for a poor
// one) and the continue button, which offers the game-end interstitial on the way to Back unless it was offered as
// the screen opened. In the second mission mode the layout is the new one; with the result lottery on, the lottery
// meter pays the match's experience instead of the buttons. Not a singleton: other components find it as the
// object named "ResultUI" beside the in-game display.
class ResultUI : public engine::Component {
  public:
    static constexpr const char* ObjectName = "ResultUI";

    // The button reveal (seconds of game time): the reward button after RewardButtonDelay (RoulettePrize) or
    // LifeSaverButtonDelay, none after NoRewardDelay; a button grows in PopSeconds; the continue button follows
    // AfterRewardSeconds later.
    static constexpr float RouletteButtonDelay = 1.7f;
    static constexpr float LifeSaverButtonDelay = 1.95f;
    static constexpr float NoRewardDelay = 1.3f;
    static constexpr float PopSeconds = 0.4f;
    static constexpr float AfterRewardSeconds = 0.6f;
    // The star flight: the first star after StarDelay, at most MaxExtraStars more, one a frame.
    static constexpr float StarDelay = 0.6f;
    static constexpr int MaxExtraStars = 30;
    // The loading overlay stands this long before the interstitial is asked for.
    static constexpr float DialogBeforeInterstitialSeconds = 1.2f;
    // The rank image's flip, each half.
    static constexpr float FlipSeconds = 0.2f;
    // The small roulette on the reward button turns this fast (degrees per second about z); the reward view's
    // light LightDegreesPerSecond.
    static constexpr float MiniRouletteDegreesPerSecond = 180;
    static constexpr float LightDegreesPerSecond = -100;

    // Where the rank gauge stands (local positions): over the new layout's header with and without the lottery,
    // as the stars' goal under the level layout, and back at the title's place.
    static constexpr engine::Vector3 GaugeAtNewHeader{-220, 170, 0};
    static constexpr engine::Vector3 GaugeAtLotteryHeader{-220, 120, 0};
    static constexpr engine::Vector3 GaugeAtLevelLayout{-200, 695, 0};
    static constexpr engine::Vector3 GaugeAtTitle{-314, 683, 0};

    // Authored: the human, the layouts and the order list.
    engine::Ref<BallHolderController> player;
    engine::Ref<engine::GameObject> OldUI;
    engine::Ref<engine::GameObject> NewUI;
    engine::Ref<engine::GameObject> UIforTop;
    engine::Ref<engine::GameObject> UIforUnder2;
    engine::Ref<engine::Transform> orderListBase;
    engine::Prefab orderItemTemplate;
    std::vector<engine::Color> orderColor;
    // The old layout's header.
    engine::Ref<engine::Image> OrderHeaderBase;
    engine::Ref<engine::Text> OrderHeaderText;
    const engine::Sprite* HeaderImageTop3 = nullptr;
    const engine::Sprite* HeaderImageUnder4 = nullptr;
    // The new layout's header.
    engine::Ref<engine::Image> HeaderImage;
    std::vector<const engine::Sprite*> HeaderSpriteList;
    engine::Ref<engine::Text> WinText;
    engine::Ref<engine::Image> RankImage;
    engine::Ref<engine::Text> textMythicRank;
    // Texts.
    engine::Ref<engine::Text> ExpText;
    engine::Ref<engine::Text> KillCount;
    engine::Ref<engine::Text> PlayerKillerName;
    // Buttons and their texts.
    engine::Ref<engine::Button> RewardRouletteButton;
    engine::Ref<engine::Button> RewardGetLifeSaverButton;
    engine::Ref<engine::Button> ContinueButton;
    engine::Ref<engine::Button> RewardRouletteButtonNew;
    engine::Ref<engine::Button> ContinueButtonNew;
    engine::Ref<engine::Text> textContinueButton;
    engine::Ref<engine::Text> textContinueButtonNew;
    engine::Ref<engine::Text> textFreeRouletteButton;
    engine::Ref<engine::Text> textFreeRouletteButtonNew;
    engine::Ref<engine::Text> textRewardLifeSaverButton;
    // The reward button's decoration.
    engine::Ref<engine::Transform> RouletteButotnIcon;
    engine::Ref<engine::Transform> RouletteButtonNeedleIcon;
    engine::Ref<engine::Transform> RouletteButtonVideoIcon;
    // The screen's own reward view and the row it reveals for double experience.
    engine::Ref<RewardFullView> rewardFullView;
    RewardFullView::RewardData reward;
    engine::Ref<::LotteryMeterWindow> LotteryMeterWindow;
    // Builds one experience star (an object carrying a StarAnimation).
    engine::Prefab ExpStarTemplate;

    // The place's text: "1st", "2nd", "3rd", then "{0}th" in the current language.
    static std::string NumToOrderText(int place);
    // The result screen of the scene: the component of the object named "ResultUI" beside the in-game display.
    static ResultUI* Find();

    bool isNewUI() const;
    bool isKillCamMode() const;

    // Shows the layout the second mission mode selects.
    void SettingNewUI();
    // Builds the rows again for a changed player count.
    void ResetUI();
    // The new layout's reward and continue buttons, or the lottery; the mission panel calls it.
    void ShowNewUIContinueButton();
    // Leads on to Back, through the game-end interstitial when it was not offered as the screen opened. Once per
    // result: a second call does nothing.
    void OnClickContinueButton();
    // Doubles the shown experience at once and asks for the double-experience ad.
    void OnClickDoubleExpButton();
    // Hides the buttons and reveals the double-experience reward.
    void ShowRewardFullView();
    // Flips the new layout's rank image to a rank the gauge reached.
    void ChangeRankIcon(const engine::Sprite* sprite, const std::string& rankText);
    // The reward view's reveal has ended.
    void ResetButtonAnimationRoutine() { buttonAnimationRoutine = {}; }

    const std::vector<engine::Ref<Order>>& Orders() const { return orders; }
    // The human's row of the last match, or none when the human was not listed.
    Order* PlayersElement() const { return playersElement.Get(); }
    bool WatchReward() const { return watchReward; }

    void Start() override;
    void OnDestroy() override;

  private:
    void BuildRows();
    void ApplyOrderTexts();
    void WireButtons();
    void Open();
    void ShowHeader();
    void ButtonsAndStars();
    void OnAddPlayerName(engine::GameObject& character);
    void OfferLifeSaver();
    void OfferDoubleExp();
    void Close();
    engine::Routine ButtonReveal();
    engine::Routine StarFlight();
    engine::Routine DialogThenInterstitial(unsigned result);
    void LaunchStar(const engine::Vector3& start, const engine::Vector3& goal, bool updatesGauge);
    // Activates at scale 0 and grows to 1.
    static void Pop(engine::Transform& transform, engine::Ease ease);
    void SetRouletteButtonText();

    std::vector<engine::Ref<Order>> orders;
    engine::Ref<Order> playersElement;
    int confirmedTopOrder = 0;
    bool watchReward = false;
    bool newContinueWired = false;
    // Counts the results shown; a continuation from an earlier result does nothing in a later one.
    unsigned resultCount = 0;
    // The result whose new-layout continue buttons were shown (0: none yet).
    unsigned continueShownForResult = 0;
    // The result whose continue has been taken.
    unsigned continuedResult = 0;
    engine::RoutineHandle buttonAnimationRoutine;
    engine::RoutineHandle revealRoutine;
    engine::RoutineHandle starRoutine;
    engine::RoutineHandle dialogRoutine;
    engine::rx::CompositeDisposable subscriptions;
};

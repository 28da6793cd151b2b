#pragma once

#include <string>
#include <string_view>

#include "sdk/analytics.h"
#include "services/analytics/event_key.h"

namespace Corvane::Analytics {

// The framework's standard analytics events. Each key is built on its first use and kept for the process;
// the factories build a new key on every call.
class DefaultEventKeys {
public:
    using Text = std::string;

    struct EventName {
        static constexpr std::string_view BeginTutorial = sdk::Analytics::EventTutorialBegin;
        static constexpr std::string_view CompleteTutorial = sdk::Analytics::EventTutorialComplete;
        static constexpr std::string_view PostScore = sdk::Analytics::EventPostScore;
        static constexpr std::string_view UnlockAchievement = sdk::Analytics::EventUnlockAchievement;
        static constexpr std::string_view PostBestScore = "post_best_score";
        static constexpr std::string_view PostRateScore = "post_rate_score";
        static constexpr std::string_view FailToShowRateDialog = "fail_to_show_rate_dialog";
        static constexpr std::string_view StartStage = "stage_start";
        static constexpr std::string_view EndStage = "stage_end";
        static constexpr std::string_view FirstStartStage = "stage_first_start";
        static constexpr std::string_view FirstClearStage = "stage_first_end";
        static constexpr std::string_view StartPlaythrough = "playthrough_start";
        static constexpr std::string_view AdImpression5Times = "ad_impression_5_times";
        static constexpr std::string_view Play10Times = "play_10_times";
        static constexpr std::string_view PaidAdRevenue = "ad_revenue_paid";
        static constexpr std::string_view ShowBanner = "ad_banner_show";
        static constexpr std::string_view ClickBanner = "ad_banner_click";
        static constexpr std::string_view StartToLoadInterstitialAd = "ad_interstitial_starttoload";
        static constexpr std::string_view FailToLoadInterstitialAd = "ad_interstitial_failtoload";
        static constexpr std::string_view StartInterstitialAd = "ad_interstitial_start";
        static constexpr std::string_view FailToPlayInterstitialAd = "ad_interstitial_failtoplay";
        static constexpr std::string_view ClickInterstitialAd = "ad_interstitial_click";
        static constexpr std::string_view EndInterstitialAd = "ad_interstitial_end";
        static constexpr std::string_view CountInterstitialAd = "ad_interstitial_count";
        static constexpr std::string_view NotLoadedInterstitialAd = "ad_interstitial_notloaded";
        static constexpr std::string_view StartToLoadRewardAd = "ad_reward_starttoload";
        static constexpr std::string_view FailToLoadRewardAd = "ad_reward_failtoload";
        static constexpr std::string_view StartRewardAd = "ad_reward_start";
        static constexpr std::string_view FailToPlayRewardAd = "ad_reward_failtoplay";
        static constexpr std::string_view ClickRewardAd = "ad_reward_click";
        static constexpr std::string_view EndRewardAd = "ad_reward_end";
        static constexpr std::string_view CountRewardAd = "ad_reward_count";
        static constexpr std::string_view NotLoadedRewardAd = "ad_reward_notloaded";
        static constexpr std::string_view StartCrossPromotionAd = "ad_crosspromotion_start";
        static constexpr std::string_view ClickCrossPromotionAd = "ad_crosspromotion_click";
        static constexpr std::string_view IntervalFromLastInterstitial = "interval_from_last_interstitial";
        static constexpr std::string_view IntervalBetweenEndOfInterstitial = "interval_between_end_of_interstitial";
        static constexpr std::string_view GetSkin = "skin_get";
        static constexpr std::string_view ChangeSkin = "skin_change";
        static constexpr std::string_view ConversionValue = "conversion_value";
    };

    struct ParameterName {
        static constexpr std::string_view Success = sdk::Analytics::ParameterSuccess;
        static constexpr std::string_view Score = sdk::Analytics::ParameterScore;
        static constexpr std::string_view AchievementId = sdk::Analytics::ParameterAchievementId;
        static constexpr std::string_view LevelName = sdk::Analytics::ParameterLevelName;
        static constexpr std::string_view Quantity = sdk::Analytics::ParameterQuantity;
        static constexpr std::string_view Currency = sdk::Analytics::ParameterCurrency;
        static constexpr std::string_view ScoreGroup = "score_group";
        static constexpr std::string_view ContinueCount = "continue_count";
        static constexpr std::string_view AchievementGroup = "achievement_group";
        static constexpr std::string_view FailureCount = "failure_count";
        static constexpr std::string_view Value = "value";
        static constexpr std::string_view AdType = "ad_type";
        static constexpr std::string_view AdNetwork = "ad_network";
        static constexpr std::string_view AdKey = "ad_key";
        static constexpr std::string_view Reason = "reason";
        static constexpr std::string_view InterstitialCount = "interstitial_count";
        static constexpr std::string_view AdWatchAll = "ad_watch_all";
        static constexpr std::string_view RewardCount = "reward_count";
        static constexpr std::string_view AppIdentifier = "app_identifier";
        static constexpr std::string_view AdFileName = "ad_file_name";
        static constexpr std::string_view Interval = "interval";
        static constexpr std::string_view SkinId = "skin_id";
        static constexpr std::string_view Type = "type";
    };

    static const EventKey<>& BeginTutorialKey();
    static const EventKey<bool>& CompleteTutorialKey();
    static const EventKey<int32_t, Text, int32_t>& PostScoreKey();
    static const EventKey<int32_t>& PostBestScoreKey();
    static const EventKey<Text>& UnlockAchievementKey();
    static const EventKey<Text, Text>& UnlockGroupAchievementKey();
    static const EventKey<int32_t>& PostRateScoreKey();
    static const EventKey<>& FailToShowRateDialogKey();
    static const EventKey<Text>& StartStageKey();
    static const EventKey<Text, bool>& EndStageKey();
    static const EventKey<Text>& FirstStartStageKey();
    static const EventKey<Text, int32_t>& FirstClearStageKey();
    static const EventKey<>& StartPlaythroughKey();
    static const EventKey<Text, int64_t, int32_t>& PostStageScoreKey();
    static const EventKey<>& AdImpression5TimesKey();
    static const EventKey<>& Play10TimesKey();
    static const EventKey<double, Text, Text, Text>& PaidAdRevenue();
    static const EventKey<Text>& ShowBannerKey();
    static const EventKey<Text>& ClickBannerKey();
    static const EventKey<>& StartToLoadInterstitialAdKey();
    static const EventKey<Text>& FailToLoadInterstitialAdKey();
    static const EventKey<Text>& StartInterstitialAdKey();
    static const EventKey<Text>& FailToPlayInterstitialAdKey();
    static const EventKey<Text>& ClickInterstitialAdKey();
    static const EventKey<Text>& EndInterstitialAdKey();
    static const EventKey<int32_t>& CountInterstitialAdKey();
    static const EventKey<Text>& NotLoadedInterstitialAdKey();
    static const EventKey<>& StartToLoadRewardAdKey();
    static const EventKey<Text>& FailToLoadRewardAdKey();
    static const EventKey<Text>& StartRewardAdKey();
    static const EventKey<Text>& FailToPlayRewardAdKey();
    static const EventKey<Text>& ClickRewardAdKey();
    static const EventKey<Text, bool>& EndRewardAdKey();
    static const EventKey<int32_t>& CountRewardAdKey();
    static const EventKey<Text>& NotLoadedRewardAdKey();
    static const EventKey<Text, Text>& StartCrossPromotionAdKey();
    static const EventKey<Text, Text>& ClickCrossPromotionAdKey();
    static const EventKey<double>& IntervalFromLastInterstitialKey();
    static const EventKey<double>& IntervalBetweenEndOfInterstitialKey();
    static const EventKey<Text, int32_t>& GetSkinKey();
    static const EventKey<Text>& ChangeSkinKey();
    static const EventKey<int32_t, Text>& ConversionValueEventKey();

    // "post_ext_" and the name in lower case, with one int "value".
    static EventKey<int32_t> CreateExtKey(std::string_view name);
    // "post_ext_{name}_best" with the name in lower case, with one int "value".
    static EventKey<int32_t> CreateExtBestKey(std::string_view name);
    // "{itemType}_get" with "{itemType}_id" and the quantity.
    static EventKey<Text, int32_t> CreateGetAnyItemEventKey(std::string_view itemType);
    // "{itemType}_consume" with "{itemType}_id" and the quantity.
    static EventKey<Text, int32_t> CreateConsumeAnyItemEventKey(std::string_view itemType);
};

}  // namespace Corvane::Analytics

#include "services/analytics/default_event_keys.h"

#include <algorithm>
#include <cctype>

namespace Corvane::Analytics {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

using Text = DefaultEventKeys::Text;
using EventName = DefaultEventKeys::EventName;
using ParameterName = DefaultEventKeys::ParameterName;

const EventKey<>& DefaultEventKeys::BeginTutorialKey() {
    static const EventKey<> key(EventName::BeginTutorial);
    return key;
}

const EventKey<bool>& DefaultEventKeys::CompleteTutorialKey() {
    static const EventKey<bool> key(EventName::CompleteTutorial, ParameterName::Success);
    return key;
}

const EventKey<int32_t, Text, int32_t>& DefaultEventKeys::PostScoreKey() {
    static const EventKey<int32_t, Text, int32_t> key(EventName::PostScore, ParameterName::Score, ParameterName::ScoreGroup, ParameterName::ContinueCount);
    return key;
}

const EventKey<int32_t>& DefaultEventKeys::PostBestScoreKey() {
    static const EventKey<int32_t> key(EventName::PostBestScore, ParameterName::Score);
    return key;
}

const EventKey<Text>& DefaultEventKeys::UnlockAchievementKey() {
    static const EventKey<Text> key(EventName::UnlockAchievement, ParameterName::AchievementId);
    return key;
}

const EventKey<Text, Text>& DefaultEventKeys::UnlockGroupAchievementKey() {
    static const EventKey<Text, Text> key(MainParam{1}, EventName::UnlockAchievement, ParameterName::AchievementGroup, ParameterName::AchievementId);
    return key;
}

const EventKey<int32_t>& DefaultEventKeys::PostRateScoreKey() {
    static const EventKey<int32_t> key(EventName::PostRateScore, ParameterName::Score);
    return key;
}

const EventKey<>& DefaultEventKeys::FailToShowRateDialogKey() {
    static const EventKey<> key(EventName::FailToShowRateDialog);
    return key;
}

const EventKey<Text>& DefaultEventKeys::StartStageKey() {
    static const EventKey<Text> key(EventName::StartStage, ParameterName::LevelName);
    return key;
}

const EventKey<Text, bool>& DefaultEventKeys::EndStageKey() {
    static const EventKey<Text, bool> key(EventName::EndStage, ParameterName::LevelName, ParameterName::Success);
    return key;
}

const EventKey<Text>& DefaultEventKeys::FirstStartStageKey() {
    static const EventKey<Text> key(EventName::FirstStartStage, ParameterName::LevelName);
    return key;
}

const EventKey<Text, int32_t>& DefaultEventKeys::FirstClearStageKey() {
    static const EventKey<Text, int32_t> key(EventName::FirstClearStage, ParameterName::LevelName, ParameterName::FailureCount);
    return key;
}

const EventKey<>& DefaultEventKeys::StartPlaythroughKey() {
    static const EventKey<> key(EventName::StartPlaythrough);
    return key;
}

const EventKey<Text, int64_t, int32_t>& DefaultEventKeys::PostStageScoreKey() {
    static const EventKey<Text, int64_t, int32_t> key(EventName::PostScore, ParameterName::LevelName, ParameterName::Score, ParameterName::ContinueCount);
    return key;
}

const EventKey<>& DefaultEventKeys::AdImpression5TimesKey() {
    static const EventKey<> key(EventName::AdImpression5Times);
    return key;
}

const EventKey<>& DefaultEventKeys::Play10TimesKey() {
    static const EventKey<> key(EventName::Play10Times);
    return key;
}

const EventKey<double, Text, Text, Text>& DefaultEventKeys::PaidAdRevenue() {
    static const EventKey<double, Text, Text, Text> key(EventName::PaidAdRevenue, ParameterName::Value, ParameterName::Currency, ParameterName::AdType, ParameterName::AdNetwork);
    return key;
}

const EventKey<Text>& DefaultEventKeys::ShowBannerKey() {
    static const EventKey<Text> key(EventName::ShowBanner, ParameterName::AdKey);
    return key;
}

const EventKey<Text>& DefaultEventKeys::ClickBannerKey() {
    static const EventKey<Text> key(EventName::ClickBanner, ParameterName::AdKey);
    return key;
}

const EventKey<>& DefaultEventKeys::StartToLoadInterstitialAdKey() {
    static const EventKey<> key(EventName::StartToLoadInterstitialAd);
    return key;
}

const EventKey<Text>& DefaultEventKeys::FailToLoadInterstitialAdKey() {
    static const EventKey<Text> key(EventName::FailToLoadInterstitialAd, ParameterName::Reason);
    return key;
}

const EventKey<Text>& DefaultEventKeys::StartInterstitialAdKey() {
    static const EventKey<Text> key(EventName::StartInterstitialAd, ParameterName::AdKey);
    return key;
}

const EventKey<Text>& DefaultEventKeys::FailToPlayInterstitialAdKey() {
    static const EventKey<Text> key(EventName::FailToPlayInterstitialAd, ParameterName::Reason);
    return key;
}

const EventKey<Text>& DefaultEventKeys::ClickInterstitialAdKey() {
    static const EventKey<Text> key(EventName::ClickInterstitialAd, ParameterName::AdKey);
    return key;
}

const EventKey<Text>& DefaultEventKeys::EndInterstitialAdKey() {
    static const EventKey<Text> key(EventName::EndInterstitialAd, ParameterName::AdKey);
    return key;
}

const EventKey<int32_t>& DefaultEventKeys::CountInterstitialAdKey() {
    static const EventKey<int32_t> key(EventName::CountInterstitialAd, ParameterName::InterstitialCount);
    return key;
}

const EventKey<Text>& DefaultEventKeys::NotLoadedInterstitialAdKey() {
    static const EventKey<Text> key(EventName::NotLoadedInterstitialAd, ParameterName::AdKey);
    return key;
}

const EventKey<>& DefaultEventKeys::StartToLoadRewardAdKey() {
    static const EventKey<> key(EventName::StartToLoadRewardAd);
    return key;
}

const EventKey<Text>& DefaultEventKeys::FailToLoadRewardAdKey() {
    static const EventKey<Text> key(EventName::FailToLoadRewardAd, ParameterName::Reason);
    return key;
}

const EventKey<Text>& DefaultEventKeys::StartRewardAdKey() {
    static const EventKey<Text> key(EventName::StartRewardAd, ParameterName::AdKey);
    return key;
}

const EventKey<Text>& DefaultEventKeys::FailToPlayRewardAdKey() {
    static const EventKey<Text> key(EventName::FailToPlayRewardAd, ParameterName::Reason);
    return key;
}

const EventKey<Text>& DefaultEventKeys::ClickRewardAdKey() {
    static const EventKey<Text> key(EventName::ClickRewardAd, ParameterName::AdKey);
    return key;
}

const EventKey<Text, bool>& DefaultEventKeys::EndRewardAdKey() {
    static const EventKey<Text, bool> key(EventName::EndRewardAd, ParameterName::AdKey, ParameterName::AdWatchAll);
    return key;
}

const EventKey<int32_t>& DefaultEventKeys::CountRewardAdKey() {
    static const EventKey<int32_t> key(EventName::CountRewardAd, ParameterName::RewardCount);
    return key;
}

const EventKey<Text>& DefaultEventKeys::NotLoadedRewardAdKey() {
    static const EventKey<Text> key(EventName::NotLoadedRewardAd, ParameterName::AdKey);
    return key;
}

const EventKey<Text, Text>& DefaultEventKeys::StartCrossPromotionAdKey() {
    static const EventKey<Text, Text> key(EventName::StartCrossPromotionAd, ParameterName::AppIdentifier, ParameterName::AdFileName);
    return key;
}

const EventKey<Text, Text>& DefaultEventKeys::ClickCrossPromotionAdKey() {
    static const EventKey<Text, Text> key(EventName::ClickCrossPromotionAd, ParameterName::AppIdentifier, ParameterName::AdFileName);
    return key;
}

const EventKey<double>& DefaultEventKeys::IntervalFromLastInterstitialKey() {
    static const EventKey<double> key(EventName::IntervalFromLastInterstitial, ParameterName::Interval);
    return key;
}

const EventKey<double>& DefaultEventKeys::IntervalBetweenEndOfInterstitialKey() {
    static const EventKey<double> key(EventName::IntervalBetweenEndOfInterstitial, ParameterName::Interval);
    return key;
}

const EventKey<Text, int32_t>& DefaultEventKeys::GetSkinKey() {
    static const EventKey<Text, int32_t> key(EventName::GetSkin, ParameterName::SkinId, ParameterName::Quantity);
    return key;
}

const EventKey<Text>& DefaultEventKeys::ChangeSkinKey() {
    static const EventKey<Text> key(EventName::ChangeSkin, ParameterName::SkinId);
    return key;
}

const EventKey<int32_t, Text>& DefaultEventKeys::ConversionValueEventKey() {
    static const EventKey<int32_t, Text> key(EventName::ConversionValue, ParameterName::Value, ParameterName::Type);
    return key;
}

EventKey<int32_t> DefaultEventKeys::CreateExtKey(std::string_view name) {
    return EventKey<int32_t>("post_ext_" + Lower(name), ParameterName::Value);
}

EventKey<int32_t> DefaultEventKeys::CreateExtBestKey(std::string_view name) {
    return EventKey<int32_t>("post_ext_" + Lower(name) + "_best", ParameterName::Value);
}

EventKey<Text, int32_t> DefaultEventKeys::CreateGetAnyItemEventKey(std::string_view itemType) {
    const std::string type(itemType);
    return EventKey<Text, int32_t>(type + "_get", type + "_id", ParameterName::Quantity);
}

EventKey<Text, int32_t> DefaultEventKeys::CreateConsumeAnyItemEventKey(std::string_view itemType) {
    const std::string type(itemType);
    return EventKey<Text, int32_t>(type + "_consume", type + "_id", ParameterName::Quantity);
}

}  // namespace Corvane::Analytics

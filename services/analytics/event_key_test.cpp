#include "services/analytics/event_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/analytics/default_event_keys.h"
#include "services/analytics/event_key_validator.h"
#include "services/analytics/extended_event_keys.h"
#include "services/analytics/filters/event_key_filter.h"

namespace Corvane::Analytics {
namespace {

using Errors = std::vector<std::string>;

struct NameCase {
    std::string name;
    std::string valid;
    Errors errors;
};

TEST(EventKeyValidator, CleansNamesByTheNamingRules) {
    const std::string forty(40, 'a');
    const std::string prefixedForty = "google_" + std::string(33, 'b');
    const std::vector<NameCase> cases = {
        {"stage_clear", "stage_clear", {}},
        {"stage.clear-1", "stage_clear_1", {"Wrong char:.", "Wrong char:-"}},
        {"a b.c-d+e", "a_b_c_d_e", {"Wrong char: ", "Wrong char:.", "Wrong char:-", "Wrong char:+"}},
        {"ga_event", "Xga_event", {"Invalid prefix:ga_"}},
        {"google_x", "Xgoogle_x", {"Invalid prefix:google_"}},
        {"firebase_open", "Xfirebase_open", {"Invalid prefix:firebase_"}},
        {"engine_start", "Xengine_start", {"Invalid prefix:engine_"}},
        {"ac_iaa_0.5_usd", "ac_iaa_0_5_usd", {"Wrong char:."}},
        {"\xC3\xA9", "Invalid", {"Wrong char:\xC3\xA9", "Name is empty"}},
        {"!?", "Invalid", {"Wrong char:!", "Wrong char:?", "Name is empty"}},
        {"", "Invalid", {"Name is empty"}},
        {"Score_Max", "Score_Max", {}},  // letter case is kept
        {forty, forty, {}},
        {forty + "z", forty, {"Name is too long"}},
        // The length is tested after the mark: 40 with the prefix become 41, cut back to 40.
        {prefixedForty, ("X" + prefixedForty).substr(0, 40), {"Invalid prefix:google_", "Name is too long"}},
    };
    for (const auto& c : cases) {
        Validation v = EventKeyValidator::Validate(c.name);
        EXPECT_EQ(v.validName, c.valid) << c.name;
        EXPECT_EQ(v.errors, c.errors) << c.name;
        EXPECT_EQ(v.HasError(), !c.errors.empty()) << c.name;
        EXPECT_EQ(EventKeyValidator::ValidateWithoutAssertion(c.name).validName, c.valid) << c.name;
    }
    EXPECT_EQ(EventKeyValidator::Validate("a.b c").ToString(), "Wrong char:.\nWrong char: ");
}

TEST(EventKey, BuildsWithCleanedNamesAndTheDeclaredTypes) {
    EventKey<std::string, int64_t, float> key("stage.end", "level-name", "ga_score", "ratio");
    EXPECT_EQ(key.EventName(), "stage_end");
    EXPECT_EQ(std::vector<std::string>(key.ParameterNames().begin(), key.ParameterNames().end()),
              (std::vector<std::string>{"level_name", "Xga_score", "ratio"}));
    EXPECT_EQ(std::vector<ParameterType>(key.ParameterTypes().begin(), key.ParameterTypes().end()),
              (std::vector<ParameterType>{ParameterType::Text, ParameterType::Long, ParameterType::Float}));
    EXPECT_EQ(key.ParameterCount(), 3);
    EXPECT_EQ(key.MainParamIndex(), 0);
    EXPECT_EQ(key.ToString(), "EventKey<std::string, int64_t, float>");
    EXPECT_EQ(EventKey<>("x").ToString(), "EventKey");
}

TEST(EventKey, TwoKeysFromTheSameNamesAreDifferentKeysForAKeySetFilter) {
    EventKey<int32_t> first("post_ext_score", "value");
    EventKey<int32_t> second("post_ext_score", "value");
    EventKeyListFilter filter{&first};
    EXPECT_TRUE(filter.IsTargetEventKey(first));
    EXPECT_FALSE(filter.IsTargetEventKey(second));
}

struct KeyRow {
    const IEventKey& key;
    std::string name;
    std::vector<std::string> parameters;
    std::vector<ParameterType> types;
};

TEST(DefaultEventKeys, HoldTheFrameworkEventsWithTheirParameters) {
    using D = DefaultEventKeys;
    using P = ParameterType;
    const std::vector<KeyRow> rows = {
        {D::BeginTutorialKey(), "tutorial_begin", {}, {}},
        {D::CompleteTutorialKey(), "tutorial_complete", {"success"}, {P::Bool}},
        {D::PostScoreKey(), "post_score", {"score", "score_group", "continue_count"}, {P::Int, P::Text, P::Int}},
        {D::PostBestScoreKey(), "post_best_score", {"score"}, {P::Int}},
        {D::UnlockAchievementKey(), "unlock_achievement", {"achievement_id"}, {P::Text}},
        {D::UnlockGroupAchievementKey(), "unlock_achievement", {"achievement_group", "achievement_id"}, {P::Text, P::Text}},
        {D::PostRateScoreKey(), "post_rate_score", {"score"}, {P::Int}},
        {D::FailToShowRateDialogKey(), "fail_to_show_rate_dialog", {}, {}},
        {D::StartStageKey(), "stage_start", {"level_name"}, {P::Text}},
        {D::EndStageKey(), "stage_end", {"level_name", "success"}, {P::Text, P::Bool}},
        {D::FirstStartStageKey(), "stage_first_start", {"level_name"}, {P::Text}},
        {D::FirstClearStageKey(), "stage_first_end", {"level_name", "failure_count"}, {P::Text, P::Int}},
        {D::StartPlaythroughKey(), "playthrough_start", {}, {}},
        {D::PostStageScoreKey(), "post_score", {"level_name", "score", "continue_count"}, {P::Text, P::Long, P::Int}},
        {D::AdImpression5TimesKey(), "ad_impression_5_times", {}, {}},
        {D::Play10TimesKey(), "play_10_times", {}, {}},
        {D::PaidAdRevenue(), "ad_revenue_paid", {"value", "currency", "ad_type", "ad_network"},
         {P::Double, P::Text, P::Text, P::Text}},
        {D::ShowBannerKey(), "ad_banner_show", {"ad_key"}, {P::Text}},
        {D::ClickBannerKey(), "ad_banner_click", {"ad_key"}, {P::Text}},
        {D::StartToLoadInterstitialAdKey(), "ad_interstitial_starttoload", {}, {}},
        {D::FailToLoadInterstitialAdKey(), "ad_interstitial_failtoload", {"reason"}, {P::Text}},
        {D::StartInterstitialAdKey(), "ad_interstitial_start", {"ad_key"}, {P::Text}},
        {D::FailToPlayInterstitialAdKey(), "ad_interstitial_failtoplay", {"reason"}, {P::Text}},
        {D::ClickInterstitialAdKey(), "ad_interstitial_click", {"ad_key"}, {P::Text}},
        {D::EndInterstitialAdKey(), "ad_interstitial_end", {"ad_key"}, {P::Text}},
        {D::CountInterstitialAdKey(), "ad_interstitial_count", {"interstitial_count"}, {P::Int}},
        {D::NotLoadedInterstitialAdKey(), "ad_interstitial_notloaded", {"ad_key"}, {P::Text}},
        {D::StartToLoadRewardAdKey(), "ad_reward_starttoload", {}, {}},
        {D::FailToLoadRewardAdKey(), "ad_reward_failtoload", {"reason"}, {P::Text}},
        {D::StartRewardAdKey(), "ad_reward_start", {"ad_key"}, {P::Text}},
        {D::FailToPlayRewardAdKey(), "ad_reward_failtoplay", {"reason"}, {P::Text}},
        {D::ClickRewardAdKey(), "ad_reward_click", {"ad_key"}, {P::Text}},
        {D::EndRewardAdKey(), "ad_reward_end", {"ad_key", "ad_watch_all"}, {P::Text, P::Bool}},
        {D::CountRewardAdKey(), "ad_reward_count", {"reward_count"}, {P::Int}},
        {D::NotLoadedRewardAdKey(), "ad_reward_notloaded", {"ad_key"}, {P::Text}},
        {D::StartCrossPromotionAdKey(), "ad_crosspromotion_start", {"app_identifier", "ad_file_name"}, {P::Text, P::Text}},
        {D::ClickCrossPromotionAdKey(), "ad_crosspromotion_click", {"app_identifier", "ad_file_name"}, {P::Text, P::Text}},
        {D::IntervalFromLastInterstitialKey(), "interval_from_last_interstitial", {"interval"}, {P::Double}},
        {D::IntervalBetweenEndOfInterstitialKey(), "interval_between_end_of_interstitial", {"interval"}, {P::Double}},
        {D::GetSkinKey(), "skin_get", {"skin_id", "quantity"}, {P::Text, P::Int}},
        {D::ChangeSkinKey(), "skin_change", {"skin_id"}, {P::Text}},
        {D::ConversionValueEventKey(), "conversion_value", {"value", "type"}, {P::Int, P::Text}},
        {ExtendedEventKeys::ReportIaaTotalValue(), "iaa_total_value", {"value", "currency", "Day"},
         {P::Long, P::Text, P::Text}},
        {ExtendedEventKeys::ReportIaaAddedValue(), "iaa_value_ping", {"value", "currency"}, {P::Double, P::Text}},
        {ExtendedEventKeys::ReportIaaUnexpectedCurrency(), "iaa_err_unexpected_currency", {"currency"}, {P::Text}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.key.EventName(), row.name);
        EXPECT_EQ(std::vector<std::string>(row.key.ParameterNames().begin(), row.key.ParameterNames().end()),
                  row.parameters)
            << row.name;
        EXPECT_EQ(std::vector<ParameterType>(row.key.ParameterTypes().begin(), row.key.ParameterTypes().end()),
                  row.types)
            << row.name;
        EXPECT_EQ(row.key.MainParamIndex(), &row.key == &D::UnlockGroupAchievementKey() ? 1 : 0) << row.name;
    }
    EXPECT_EQ(&D::StartStageKey(), &D::StartStageKey());  // built once and kept
}

TEST(DefaultEventKeys, FactoriesBuildANewKeyForEachCall) {
    auto ext = DefaultEventKeys::CreateExtKey("Score");
    EXPECT_EQ(ext.EventName(), "post_ext_score");
    EXPECT_EQ(ext.ParameterNames()[0], "value");
    EXPECT_EQ(DefaultEventKeys::CreateExtBestKey("Score").EventName(), "post_ext_score_best");

    auto get = DefaultEventKeys::CreateGetAnyItemEventKey("Coin");
    EXPECT_EQ(get.EventName(), "Coin_get");
    EXPECT_EQ(std::vector<std::string>(get.ParameterNames().begin(), get.ParameterNames().end()),
              (std::vector<std::string>{"Coin_id", "quantity"}));
    EXPECT_EQ(DefaultEventKeys::CreateConsumeAnyItemEventKey("Coin").EventName(), "Coin_consume");

    EXPECT_EQ(ExtendedEventKeys::CreateReportIaaOverValue(0.5f).EventName(), "ac_iaa_0_5_usd");
    EXPECT_EQ(ExtendedEventKeys::CreateReportIaaOverValue(1.0f).EventName(), "ac_iaa_1_usd");
    EXPECT_EQ(ExtendedEventKeys::CreateReportIaaOverValue(0.1f).EventName(), "ac_iaa_0_1_usd");
}

}  // namespace
}  // namespace Corvane::Analytics

#include "services/analytics/revenue_tracker.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "engine/time/date_time.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/user_data_manager.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/analytics_test_support.h"

namespace Corvane::User {
namespace {

using Analytics::EventValue;
using Analytics::testing::RecordingAdapter;
using IOUtility::PlayerPrefs;
using Type = RevenueTracker::RevenueType;

class RevenueTrackerTest : public Analytics::testing::AnalyticsTest {
  protected:
    RevenueTrackerTest() {
        UseThresholds("0.5, 1");
        Analytics::AnalyticsManager::Instance().AddAdapter(recorder);
    }

    void UseThresholds(const std::string& text) {
        UseSdk((R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
                    "remote_config": {"fetch_seconds": 0, "answer_thread": "main",
                                      "values": {"cvn_iaa_report_thresholds": ")" +
                text + R"("}}})")
                   .c_str());
    }
    // A new process: the tracker reads its stored totals and, once the fetch reports, the thresholds.
    RevenueTracker& Launch() {
        SettingsObjects::ResetAll();
        Analytics::AnalyticsServices::Instance().InitFirebaseAnalytics(true);
        UserDataManager::Instance();  // the install's first day is the first launch's
        auto& tracker = RevenueTracker::Instance();
        tracker.Init();
        StepSeconds(0.5f);
        recorder->received.clear();
        return tracker;
    }
    std::vector<std::string> Sent() {
        auto names = recorder->Names();
        recorder->received.clear();
        return names;
    }

    std::shared_ptr<RecordingAdapter> recorder = std::make_shared<RecordingAdapter>();
    engine::FakeClock clock{engine::DateTime(2024, 3, 10, 12, 0, 0)};
};

TEST_F(RevenueTrackerTest, ThresholdsAreThePositiveNumbersOfTheRemoteTextWithoutRepeatsAscending) {
    UseThresholds(" 1,0.5 , abc,1,  5");
    engine::LogCapture log;
    EXPECT_EQ(Launch().ThresholdsToReport, (std::vector<float>{0.5f, 1.0f, 5.0f}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "RevenueTracker.Init: cvn_iaa_report_thresholds: 0.5, 1, 5"));
    EXPECT_EQ(RevenueTracker::ParseThresholds("-2, 0, nan, inf"), std::vector<float>{});
    EXPECT_EQ(RevenueTracker::ParseThresholds(""), std::vector<float>{});
}

TEST_F(RevenueTrackerTest, EachThresholdCrossedIsReportedOnceOverTheInstallsLife) {
    auto& tracker = Launch();
    clock.Advance(engine::TimeSpan::FromDays(3));
    tracker.AddRevenue(Type::InterstitialAd, 400000, "USD");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"iaa_total_value", "iaa_value_ping"}));

    tracker.AddRevenue(Type::RewardedAd, 800000, "USD");
    EXPECT_EQ(recorder->received[0].values,
              (std::vector<EventValue>{int64_t{1200000}, std::string("USD"), std::string("3")}));
    EXPECT_EQ(recorder->received[1].values, (std::vector<EventValue>{0.8, std::string("USD")}));
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"iaa_total_value", "iaa_value_ping", "ac_iaa_0_5_usd", "ac_iaa_1_usd"}));
    tracker.AddRevenue(Type::BannerAd, 10, "USD");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"iaa_total_value", "iaa_value_ping"}));

    auto& relaunched = Launch();
    EXPECT_EQ(relaunched.TotalAdRevenue(), 1200010);
    EXPECT_EQ(relaunched.Container().TotalInterstitialAdRevenue, 400000);
    relaunched.AddRevenue(Type::BannerAd, 10, "usd");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"iaa_total_value", "iaa_value_ping"}));
}

TEST_F(RevenueTrackerTest, AThresholdIsReachedByATotalEqualToItsDecimalValue) {
    UseThresholds("0.1");
    auto& tracker = Launch();
    tracker.AddRevenue(Type::BannerAd, 99999, "USD");
    tracker.AddRevenue(Type::BannerAd, 1, "USD");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"iaa_total_value", "iaa_value_ping", "iaa_total_value",
                                                "iaa_value_ping", "ac_iaa_0_1_usd"}));
}

TEST_F(RevenueTrackerTest, RevenueInAnotherCurrencyIsOnlyReportedAsUnexpected) {
    auto& tracker = Launch();
    for (const char* code : {"EUR", "", "US"}) {
        tracker.AddRevenue(Type::InterstitialAd, 5000000, code);
        ASSERT_EQ(Sent(), std::vector<std::string>{"iaa_err_unexpected_currency"}) << code;
        EXPECT_EQ(tracker.TotalAdRevenue(), 0) << code;
    }
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey(RevenueTracker::ContainerKey));
    engine::LogCapture log;
    tracker.AddRevenue(Type::InterstitialAd, -5, "USD");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "a negative revenue -5 is not added"));
    EXPECT_EQ(tracker.TotalAdRevenue(), 0);
}

TEST_F(RevenueTrackerTest, UnreadableStoredTotalsAreReportedAndKeptAside) {
    const auto& cipher = PlayerPrefs::Cipher();
    PlayerPrefs::SaveEncryptedString(RevenueTracker::ContainerKey, "{\"TotalBannerAdRevenue\": 12");
    const std::string stored = engine::PreferenceStore::GetString(cipher.EncryptString(RevenueTracker::ContainerKey));
    engine::LogCapture log;
    auto& tracker = Launch();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The ad revenue totals"));
    EXPECT_EQ(tracker.TotalAdRevenue(), 0);
    tracker.AddRevenue(Type::BannerAd, 100, "USD");
    EXPECT_EQ(engine::PreferenceStore::GetString(cipher.EncryptString(RevenueTracker::UnreadableContainerKey)), stored);
    EXPECT_EQ(Launch().TotalAdRevenue(), 100);
}

}  // namespace
}  // namespace Corvane::User

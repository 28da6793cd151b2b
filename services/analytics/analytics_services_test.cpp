#include "services/analytics/analytics_services.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"
#include "services/ads/ad_revenue.h"
#include "services/analytics/analytics_test_support.h"
#include "services/analytics/facebook_settings.h"

namespace Corvane::Analytics {
namespace {

using engine::Json;
using engine::LogCapture;
using engine::LogLevel;

class AnalyticsServicesTest : public testing::AnalyticsTest {
  protected:
    AnalyticsServicesTest() { UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"}})"); }

    static Ads::AdRevenue Revenue(double amount) {
        return {amount, "USD", "StandInNetwork", Ads::AdType::Banner, "banner-unit", "title", "exact"};
    }
};

TEST_F(AnalyticsServicesTest, APaidImpressionReachesTheAttributionRecordAndTheAnalyticsButNoneOfZero) {
    AnalyticsManager::Instance().Activate(true);
    StepFrame();
    calls.Clear();
    AnalyticsManager::Instance().SendAdRevenueEvent(Revenue(0));
    AnalyticsManager::Instance().SendAdRevenueEvent(Revenue(-1));
    StepFrame();
    EXPECT_TRUE(calls.Of("attribution").empty());
    EXPECT_TRUE(calls.Of("analytics", "LogEvent").empty());
    EXPECT_TRUE(calls.Of("social").empty());

    AnalyticsManager::Instance().SendAdRevenueEvent(Revenue(0.002));
    StepFrame();
    auto records = calls.Of("attribution", "TrackAdRevenue");
    ASSERT_EQ(records.size(), 1u);
    records[0].erase("frame");
    EXPECT_EQ(records[0], Json::parse(R"({"sdk": "attribution", "call": "TrackAdRevenue",
        "source": "applovin_max_sdk", "revenue": 0.002, "currency": "USD", "network": "StandInNetwork",
        "ad_unit": "banner-unit", "placement": "title"})"));
    const auto logged = calls.Of("analytics", "LogEvent");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["name"], "ad_revenue_paid");
    EXPECT_EQ(logged[0]["parameters"]["ad_type"], "Banner");
    EXPECT_EQ(logged[0]["parameters"]["currency"], "USD");
    EXPECT_EQ(logged[0]["parameters"]["ad_network"], "StandInNetwork");
    EXPECT_TRUE(calls.Of("attribution", "TrackEvent").empty()) << "attribution hears of revenue only as the record";
}

TEST_F(AnalyticsServicesTest, BeforeTheAttributionStartTheRevenueGoesOnlyToTheAnalytics) {
    AnalyticsServices::Instance().InitFirebaseAnalytics(true);
    StepFrame();
    AnalyticsManager::Instance().SendAdRevenueEvent(Revenue(0.01));
    StepFrame();
    EXPECT_TRUE(calls.Of("attribution").empty());
    EXPECT_EQ(calls.Of("analytics", "LogEvent").size(), 1u);
    EXPECT_FALSE(AnalyticsServices::Instance().UpdateConversionValue(User::ConversionValueType::AdImpressions, 4));
    EXPECT_TRUE(calls.Of("attribution", "UpdateConversionValue").empty());
    engine::Platform::Values().runtimePlatform = engine::RuntimePlatform::IPhonePlayer;
    EXPECT_TRUE(AnalyticsServices::Instance().UpdateConversionValue(User::ConversionValueType::AdImpressions, 4));
    ASSERT_EQ(calls.Of("attribution", "UpdateConversionValue").size(), 1u);
    EXPECT_EQ(calls.Of("attribution", "UpdateConversionValue")[0]["value"], 4);
}

TEST_F(AnalyticsServicesTest, TheDemoApplicationIsItsIdentifierOrOneBelowIt) {
    struct Case {
        const char* id;
        bool demo;
    };
    for (const Case c :
         {Case{"io.corvane.demo", true}, Case{"io.corvane.demo.snowball", true}, Case{"io.corvane.demos", false},
          Case{"IO.CORVANE.DEMO", false}, Case{"io.tundrix.game", false}}) {
        engine::Platform::Values().applicationIdentifier = c.id;
        EXPECT_EQ(AnalyticsServices::IsDemoBundleId(), c.demo) << c.id;
    }
}

TEST_F(AnalyticsServicesTest, TheSocialSdkStartsOnlyWithValidSettings) {
    struct Case {
        std::vector<std::string> ids;
        const char* applicationId;
        const char* error;  // none: it starts
    };
    const std::string demo(AnalyticsServices::DemoFacebookAppId);
    const Case cases[] = {
        {{"482913075561204", "2"}, "io.tundrix.game", "FacebookSettings.AppIds must be single."},
        {{}, "io.tundrix.game", "FacebookSettings.AppId must NOT be empty."},
        {{""}, "io.tundrix.game", "FacebookSettings.AppId must NOT be empty."},
        {{"0"}, "io.tundrix.game", "FacebookSettings.AppId must NOT be 0."},
        {{demo}, "io.tundrix.game", "FacebookSettings.AppId must not to be Demo's ID in Release Build."},
        {{demo}, "io.corvane.demo", nullptr},
        {{"482913075561204"}, "io.tundrix.game", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.empty() ? "no id" : c.ids[0]);
        sdk::StandIns::ResetAll();
        calls.Clear();
        engine::Platform::Values().applicationIdentifier = c.applicationId;
        FacebookSettings::Instance().appIds = c.ids;
        LogCapture log;
        EXPECT_EQ(AnalyticsServices::IsValidFacebookSettings(), c.error == nullptr);
        AnalyticsServices::Instance().InitFacebookAnalytics(true);
        if (c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
            EXPECT_TRUE(calls.Of("social").empty());
            EXPECT_TRUE(calls.Of("social_ad_settings").empty());
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            EXPECT_EQ(calls.Of("social", "Init").size(), 1u);
        }
    }
}

TEST_F(AnalyticsServicesTest, TheAttributionAppTokenIsASettingThatNeverReachesTheLog) {
    const std::string& token = AnalyticsServices::Instance().adjustAppToken;
    ASSERT_EQ(token.size(), 12u);
    LogCapture log;
    AnalyticsServices::Instance().InitAdjust(true);
    const auto started = calls.Of("attribution", "Start");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["app_token_length"], 12);
    EXPECT_EQ(started[0].dump().find(token), std::string::npos);
    EXPECT_FALSE(log.Contains(token));
    EXPECT_EQ(sdk::testing::CallLogText().find(token), std::string::npos);
}

}  // namespace
}  // namespace Corvane::Analytics

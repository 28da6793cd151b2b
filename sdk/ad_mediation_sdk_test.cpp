#include "sdk/ad_mediation_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sdk/call_log.h"
#include "sdk/test_support.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

using engine::Json;

// Records every callback by name, with the thread it came on.
class AdMediationStandIn : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ResetClock();
        AdMediationSdk::Callbacks c;
        auto note = [this](const char* name) {
            return [this, name](const std::string&, const AdMediationSdk::AdInfo&) { Note(name); };
        };
        auto noteFailure = [this](const char* name) {
            return [this, name](const std::string&, const AdMediationSdk::ErrorInfo&) { Note(name); };
        };
        c.onSdkInitialized = [this] { Note("initialized"); };
        c.onInterstitialLoaded = note("inter_loaded");
        c.onInterstitialLoadFailed = noteFailure("inter_load_failed");
        c.onInterstitialDisplayed = note("inter_displayed");
        c.onInterstitialDisplayFailed = [this](const std::string&, const AdMediationSdk::ErrorInfo&,
                                               const AdMediationSdk::AdInfo&) { Note("inter_display_failed"); };
        c.onInterstitialClicked = note("inter_clicked");
        c.onInterstitialHidden = note("inter_hidden");
        c.onInterstitialRevenuePaid = [this](const std::string&, const AdMediationSdk::AdInfo& info) {
            Note("inter_revenue");
            revenue = info.revenue;
            network = info.networkName;
        };
        c.onRewardedLoaded = note("rewarded_loaded");
        c.onRewardedDisplayed = note("rewarded_displayed");
        c.onRewardedHidden = note("rewarded_hidden");
        c.onRewardedReceivedReward = [this](const std::string&, const AdMediationSdk::Reward& r,
                                            const AdMediationSdk::AdInfo&) { Note("reward:" + r.label); };
        c.onBannerLoaded = note("banner_loaded");
        c.onBannerLoadFailed = noteFailure("banner_load_failed");
        AdMediationSdk::SetCallbacks(c);
    }
    void Use(const char* settings) { SdkConfig::UseSettings(Json::parse(settings)); }
    void Note(std::string name) {
        std::lock_guard lock(mutex);
        heard.push_back(std::move(name));
        threads.push_back(std::this_thread::get_id());
    }

    testing::TempDataDirectory data;
    std::mutex mutex;
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    double revenue = 0;
    std::string network;
};

TEST_F(AdMediationStandIn, LoadsFillAtTheConfiguredRateEvenlyAndEveryRequestIsLogged) {
    struct Case {
        double fillRate;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, {"inter_loaded", "inter_loaded", "inter_loaded", "inter_loaded"}},
        {0, {"inter_load_failed", "inter_load_failed", "inter_load_failed", "inter_load_failed"}},
        {0.5, {"inter_load_failed", "inter_loaded", "inter_load_failed", "inter_loaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fillRate);
        StandIns::ResetAll();
        SetUp();
        SdkConfig::UseSettings({{"ad_mediation", {{"fill_rate", c.fillRate}, {"load_seconds", 0.5}}}});
        heard.clear();
        for (int i = 0; i < 4; ++i)
            AdMediationSdk::LoadInterstitial("unit");
        testing::StepSeconds(0.4);
        EXPECT_TRUE(heard.empty());
        testing::StepSeconds(0.2);
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(AdMediationSdk::IsInterstitialReady("unit"), c.fillRate > 0);
    }
    const auto lines = testing::CallLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["sdk"], "ad_mediation");
    EXPECT_EQ(lines.back()["call"], "LoadInterstitial");
    EXPECT_EQ(lines.back()["ad_unit_id"], "unit");
}

TEST_F(AdMediationStandIn, AShowRunsDisplayedRevenueAndHiddenAndARewardedAdPaysOnlyWhenWatched) {
    struct Case {
        const char* settings;
        bool rewarded;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {R"({"ad_mediation": {"load_seconds": 0, "show_seconds": 2, "clicks": 1}})",
         false,
         {"inter_loaded", "inter_displayed", "inter_revenue", "inter_clicked", "inter_hidden"}},
        {R"({"ad_mediation": {"load_seconds": 0, "display_outcome": "failure"}})",
         false,
         {"inter_loaded", "inter_display_failed"}},
        {R"({"ad_mediation": {"load_seconds": 0, "show_seconds": 2, "reward_label": "coin"}})",
         true,
         {"rewarded_loaded", "rewarded_displayed", "reward:coin", "rewarded_hidden"}},
        {R"({"ad_mediation": {"load_seconds": 0, "show_seconds": 2, "rewarded_watch": "skip"}})",
         true,
         {"rewarded_loaded", "rewarded_displayed", "rewarded_hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        StandIns::ResetAll();
        SetUp();
        Use(c.settings);
        heard.clear();
        c.rewarded ? AdMediationSdk::LoadRewardedAd("u") : AdMediationSdk::LoadInterstitial("u");
        testing::StepFrame();
        c.rewarded ? AdMediationSdk::ShowRewardedAd("u") : AdMediationSdk::ShowInterstitial("u");
        EXPECT_FALSE(c.rewarded ? AdMediationSdk::IsRewardedAdReady("u") : AdMediationSdk::IsInterstitialReady("u"));
        testing::StepSeconds(1);
        if (c.expected.back() != "inter_display_failed") {
            EXPECT_NE(heard.back(), c.expected.back()) << "still on screen after one of two seconds";
        }
        testing::StepSeconds(1.1);
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(AdMediationStandIn, ShowingWhatIsNotLoadedFailsToDisplay) {
    AdMediationSdk::ShowInterstitial("never_loaded");
    testing::StepFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"inter_display_failed"}));
}

TEST_F(AdMediationStandIn, WorkerAnswersComeOnTheWorkerThread) {
    Use(R"({"ad_mediation": {"init_seconds": 0, "load_seconds": 0, "answer_thread": "worker", "revenue": 0.5,
                             "network": "Net", "show_seconds": 0}})");
    AdMediationSdk::InitializeSdk();
    AdMediationSdk::LoadInterstitial("u");
    ASSERT_TRUE(Worker::WaitIdle());
    AdMediationSdk::ShowInterstitial("u");
    ASSERT_TRUE(Worker::WaitIdle());
    EXPECT_TRUE(AdMediationSdk::IsInitialized());
    EXPECT_EQ(heard, (std::vector<std::string>{"initialized", "inter_loaded", "inter_displayed", "inter_revenue",
                                               "inter_hidden"}));
    for (auto id : threads)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(revenue, 0.5);
    EXPECT_EQ(network, "Net");
}

TEST_F(AdMediationStandIn, TheSdkKeyIsNeverWrittenToTheCallLog) {
    AdMediationSdk::SetSdkKey("secret-key-value");
    EXPECT_EQ(testing::CallLogText().find("secret-key-value"), std::string::npos);
    EXPECT_NE(testing::CallLogText().find("\"key_length\":16"), std::string::npos);
}

TEST_F(AdMediationStandIn, AMistypedSettingIsReportedAndTheDefaultStays) {
    const auto config = SdkConfig::FromLayers({{"bad", Json::parse(R"({"ad_mediation": {"fill_rate": "most"}})")}});
    EXPECT_EQ(config.Find("ad_mediation", "fill_rate"), nullptr);
}

}  // namespace
}  // namespace sdk

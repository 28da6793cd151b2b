#include "services/analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/log/log.h"
#include "framework/core/application_status_detector.h"
#include "sdk/attribution.h"
#include "sdk/stand_ins.h"
#include "sdk/worker.h"
#include "services/analytics/adapters/adjust_analytics_adapter.h"
#include "services/analytics/adapters/facebook_analytics_adapter.h"
#include "services/analytics/adapters/firebase_analytics_adapter.h"
#include "services/analytics/adjust_event_manager.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/analytics_test_support.h"
#include "services/analytics/default_event_keys.h"

namespace Corvane::Analytics {
namespace {

using engine::Json;
using engine::LogCapture;
using engine::LogLevel;
using testing::AnalyticsTest;
using testing::RecordingAdapter;
using testing::ThrowingAdapter;

std::vector<std::string> TypeNames(const AnalyticsManager& manager) {
    std::vector<std::string> names;
    for (const auto& a : manager.Adapters()) names.emplace_back(a->TypeName());
    return names;
}

class AnalyticsManagerTest : public AnalyticsTest {
protected:
    // Every service started and ready, answering on the main thread at once.
    void ActivateReleaseBuild() {
        UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"}})");
        AnalyticsManager::Instance().Activate(true);
        StepFrame();
        ASSERT_TRUE(AnalyticsServices::Instance().IsFirebaseAnalyticsInited());
        calls.Clear();
    }

    const EventKey<std::string>& changeSkin = DefaultEventKeys::ChangeSkinKey();
};

TEST_F(AnalyticsManagerTest, EachBuildHasItsAdaptersInOrder) {
    EXPECT_EQ(TypeNames(*AnalyticsManager::CreateForBuild(true)),
              (std::vector<std::string>{"LogAnalyticsAdapter", "FirebaseAnalyticsAdapter"}));
    EXPECT_EQ(TypeNames(*AnalyticsManager::CreateForBuild(false)),
              (std::vector<std::string>{"LogAnalyticsAdapter", "AdjustAnalyticsAdapter", "FirebaseAnalyticsAdapter",
                                        "FacebookAnalyticsAdapter", "EngineAnalyticsAdapter"}));
    engine::Platform::Values().isDevelopmentBuild = true;
    EXPECT_EQ(AnalyticsManager::Instance().Adapters().size(), 2u);
}

TEST_F(AnalyticsManagerTest, DevelopmentBuildLogsAndSendsToTheAnalyticsServiceOnly) {
    engine::Platform::Values().isDevelopmentBuild = true;
    ActivateReleaseBuild();
    LogCapture log;
    EXPECT_TRUE(AnalyticsManager::Instance().SendEvent(changeSkin, "Santa"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "AnalyticsEvent:skin_change, skin_id=Santa"));
    auto sent = calls.Entries();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["sdk"], "analytics");
    EXPECT_EQ(sent[0]["call"], "LogEvent");
    EXPECT_EQ(sent[0]["collected"], false);  // a development build keeps collection off even with consent
}

TEST_F(AnalyticsManagerTest, ReleaseBuildDeliversToEveryServiceInOrder) {
    ActivateReleaseBuild();
    EXPECT_TRUE(AnalyticsManager::Instance().SendEvent(changeSkin, "Santa"));
    std::vector<std::string> order;
    for (const auto& entry : calls.Entries()) order.push_back(entry["sdk"]);
    EXPECT_EQ(order, (std::vector<std::string>{"analytics", "social", "engine_analytics"}));
    EXPECT_EQ(calls.Of("analytics", "LogEvent")[0]["parameters"], Json::parse(R"({"skin_id": "Santa"})"));
    EXPECT_EQ(calls.Of("social", "LogAppEvent")[0]["parameters"], Json::parse(R"({"fb_content_id": "Santa"})"));
    EXPECT_EQ(calls.Of("engine_analytics")[0]["values"], Json::parse(R"({"skin_id": "Santa"})"));
}

TEST_F(AnalyticsManagerTest, LogLineListsEachParameterWithItsValue) {
    LogCapture log;
    EventKey<std::string> key("change_skin", "name");
    AnalyticsManager::CreateForBuild(true)->SendEvent(key, "Santa");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "AnalyticsEvent:change_skin, name=Santa"));
    EventKey<bool, float, int64_t> typed("typed", "flag", "ratio", "total");
    AnalyticsManager::CreateForBuild(true)->SendEvent(typed, true, 0.5f, int64_t{1} << 40);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "AnalyticsEvent:typed, flag=True, ratio=0.5, total=1099511627776"));
}

TEST_F(AnalyticsManagerTest, ParametersReachEachServiceInTheirDeclaredTypes) {
    ActivateReleaseBuild();
    EventKey<bool, float, int32_t, std::string> key("typed", "flag", "ratio", "count", "label");
    AnalyticsManager::Instance().SendEvent(key, true, 0.25f, 7, "x");
    EXPECT_EQ(calls.Of("analytics", "LogEvent")[0]["parameters"],
              Json::parse(R"({"flag": 1, "ratio": 0.25, "count": 7, "label": "x"})"));
    EXPECT_TRUE(calls.Of("analytics", "LogEvent")[0]["parameters"]["ratio"].is_number_float());
    EXPECT_EQ(calls.Of("social", "LogAppEvent")[0]["parameters"],
              Json::parse(R"({"flag": 1, "ratio": 0.25, "count": 7, "label": "x"})"));
    EXPECT_EQ(calls.Of("engine_analytics")[0]["values"],
              Json::parse(R"({"flag": true, "ratio": 0.25, "count": 7, "label": "x"})"));
}

TEST_F(AnalyticsManagerTest, SocialEventsTakeTheNetworksStandardNamesAndTheScoreAsValueToSum) {
    ActivateReleaseBuild();
    auto& manager = AnalyticsManager::Instance();
    manager.SendEvent(DefaultEventKeys::PostRateScoreKey(), 4);
    auto rate = calls.Of("social", "LogAppEvent").at(0);
    EXPECT_EQ(rate["name"], "fb_mobile_rate");
    EXPECT_EQ(rate["value_to_sum"], 4.0);
    EXPECT_EQ(rate["parameters"], Json::parse(R"({"score": 4, "fb_max_rating_value": 5})"));

    calls.Clear();
    manager.SendEvent(DefaultEventKeys::FirstClearStageKey(), "Normal:000001", 2);
    manager.SendEvent(DefaultEventKeys::CompleteTutorialKey(), false);
    manager.SendEvent(DefaultEventKeys::StartPlaythroughKey());
    manager.SendEvent(DefaultEventKeys::IntervalFromLastInterstitialKey(), 12.5);
    auto social = calls.Of("social", "LogAppEvent");
    ASSERT_EQ(social.size(), 4u);
    EXPECT_EQ(social[0]["name"], "fb_mobile_level_achieved");
    EXPECT_EQ(social[0]["parameters"], Json::parse(R"({"fb_level": "Normal:000001", "failure_count": 2})"));
    EXPECT_EQ(social[1]["name"], "fb_mobile_tutorial_completion");
    EXPECT_EQ(social[1]["parameters"], Json::parse(R"({"fb_success": 0})"));
    EXPECT_EQ(social[2], Json::parse(R"({"sdk": "social", "call": "LogAppEvent", "frame": 1,
                                         "name": "playthrough_start"})"));
    EXPECT_FALSE(social[3].contains("value_to_sum"));
}

TEST_F(AnalyticsManagerTest, SocialMappingLetALaterParameterReplaceAnEarlierOfTheSameName) {
    ActivateReleaseBuild();
    EventKey<std::string, std::string> key("skin_pair", "skin_id", "achievement_id");
    AnalyticsManager::Instance().SendEvent(key, "Santa", "x3Snowball");
    EXPECT_EQ(calls.Of("social", "LogAppEvent")[0]["parameters"], Json::parse(R"({"fb_content_id": "x3Snowball"})"));
}

TEST_F(AnalyticsManagerTest, AttributionGetsOnlyMilestonesAndNeverTheRevenueEvent) {
    auto adapter = std::make_shared<Adapters::AdjustAnalyticsAdapter>(
        Adapters::AdjustAnalyticsAdapter::DefaultFilters({"stage_clear_005", "ad_revenue_paid"}),
        [](std::string_view id) { return std::optional<std::string>("tok-" + std::string(id)); });
    AnalyticsManager manager;
    manager.AddAdapter(adapter);
    EventKey<int32_t> milestone("stage_clear_005", "count");
    EXPECT_TRUE(manager.SendEvent(milestone, 5));
    EXPECT_FALSE(manager.SendEvent(DefaultEventKeys::PaidAdRevenue(), 0.5, "USD", "Banner", "net"));
    EXPECT_FALSE(manager.SendEvent(changeSkin, "Santa"));

    // The milestone waits until the attribution service has started, then goes out with its token.
    StepFrame();
    EXPECT_TRUE(calls.Of("attribution", "TrackEvent").empty());
    manager.Activate(false);  // started, disabled: waiting events still go out, for the service to discard
    StepFrame();
    auto tracked = calls.Of("attribution", "TrackEvent");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["token"], "tok-stage_clear_005");
    EXPECT_EQ(tracked[0]["partner_parameters"], Json::parse(R"({"count": "5"})"));
    EXPECT_EQ(tracked[0]["enabled"], false);
}

TEST_F(AnalyticsManagerTest, ReleaseAttributionAdapterForwardsTheMilestoneIdsOfTheShippedTableWithTheirTokens) {
    ActivateReleaseBuild();
    EventKey<> milestone("stage_clear_005");
    EventKey<> unknown("stage_clear_006");
    AnalyticsManager::Instance().SendEvent(milestone);
    AnalyticsManager::Instance().SendEvent(unknown);
    StepFrame();
    auto tracked = calls.Of("attribution", "TrackEvent");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["token"], AdjustEventManager::Instance().GetToken("stage_clear_005").value());
}

TEST_F(AnalyticsManagerTest, AFailingAdapterIsAWarningAndTheNextStillReceivesTheEvent) {
    auto recorder = std::make_shared<RecordingAdapter>();
    AnalyticsManager manager;
    manager.AddAdapter(std::make_shared<ThrowingAdapter>());
    manager.AddAdapter(recorder);
    LogCapture log;
    EXPECT_TRUE(manager.SendEvent(changeSkin, "Santa"));
    EXPECT_EQ(recorder->Names(), std::vector<std::string>{"skin_change"});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Fail to send event:EventKey<std::string> @ ThrowingAdapter"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the service is down"));

    AnalyticsManager failing;
    failing.AddAdapter(std::make_shared<ThrowingAdapter>());
    EXPECT_FALSE(failing.SendEvent(changeSkin, "Santa"));  // only adapters that returned count
}

TEST_F(AnalyticsManagerTest, AbsentAdaptersAndTheManagerItselfAreIgnored) {
    AnalyticsManager manager;
    manager.AddAdapter(nullptr);
    manager.RemoveAdapter(nullptr);
    EXPECT_FALSE(manager.SendEvent(changeSkin, "x"));
    auto recorder = std::make_shared<RecordingAdapter>();
    manager.AddAdapter(recorder);
    manager.RemoveAdapter(recorder.get());
    EXPECT_TRUE(manager.Adapters().empty());
}

TEST_F(AnalyticsManagerTest, AnalyticsEventsWaitForTheServiceAndAreDroppedAfterThirtySeconds) {
    AnalyticsManager::Instance().SendEvent(changeSkin, "early");
    StepSeconds(29.9);
    UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"}})");
    AnalyticsManager::Instance().Activate(true);
    AnalyticsManager::Instance().SendEvent(changeSkin, "late");
    StepSeconds(0.5);
    auto logged = calls.Of("analytics", "LogEvent");
    ASSERT_EQ(logged.size(), 2u);  // each waiting event goes out in the first frame its wait sees the service ready
    EXPECT_NE(logged[0]["parameters"]["skin_id"], logged[1]["parameters"]["skin_id"]);

    AnalyticsManager::ResetInstance();
    SettingsObjects::ResetAll();
    calls.Clear();
    AnalyticsManager::Instance().SendEvent(changeSkin, "dropped");
    StepSeconds(30.5);
    AnalyticsManager::Instance().Activate(true);
    StepSeconds(0.5);
    EXPECT_TRUE(calls.Of("analytics", "LogEvent").empty());
}

TEST_F(AnalyticsManagerTest, ReadinessAnsweredOnTheWorkerThreadReleasesTheWaitingEvents) {
    UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "worker"}})");
    AnalyticsManager::Instance().SendEvent(changeSkin, "Santa");
    AnalyticsManager::Instance().Activate(true);
    ASSERT_TRUE(sdk::Worker::WaitIdle());
    EXPECT_TRUE(calls.Of("analytics", "LogEvent").empty());  // the flag is read on the main thread's next frame
    StepFrame();
    EXPECT_EQ(calls.Of("analytics", "LogEvent").size(), 1u);
}

TEST_F(AnalyticsManagerTest, ActivationStartsEachServiceOnceWithTheConsentFlag) {
    UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"}})");
    LogCapture log;
    AnalyticsManager::Instance().Activate(false);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Initizalize AnalyticsServices."));
    EXPECT_TRUE(AnalyticsServices::Instance().IsAdjustInited());
    EXPECT_TRUE(sdk::Attribution::IsStarted());
    EXPECT_FALSE(sdk::Attribution::IsEnabled());
    EXPECT_EQ(calls.Of("attribution", "Start")[0]["environment"], "production");
    EXPECT_EQ(calls.Of("analytics", "SetAnalyticsCollectionEnabled")[0]["enabled"], false);
    EXPECT_TRUE(calls.Of("analytics", "CheckAndFixDependencies").empty());

    // Started without consent, the analytics service is never ready, and a second start changes nothing.
    AnalyticsManager::Instance().Activate(true);
    StepSeconds(1);
    EXPECT_FALSE(AnalyticsServices::Instance().IsFirebaseAnalyticsInited());
    EXPECT_EQ(calls.Of("analytics", "SetAnalyticsCollectionEnabled").size(), 1u);
}

TEST_F(AnalyticsManagerTest, TheSocialAndEngineServicesHearOfThePlayerOnlyAfterAConsent) {
    struct Case {
        const char* name;
        std::optional<bool> consent;  // none: the consent flow never activates
        float activatedAfter;
        size_t delivered;  // of the early and the late event, to each of the two services
        bool socialStarted;
    };
    const Case cases[] = {
        {"consent", true, 2, 2, true},
        {"refusal", false, 2, 0, false},
        {"consent after the wait ran out", true, 31, 1, true},
        {"no answer", std::nullopt, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsManager::ResetInstance();
        SettingsObjects::ResetAll();
        sdk::StandIns::ResetAll();
        UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"}, "social": {"init_seconds": 0}})");
        calls.Clear();
        auto& manager = AnalyticsManager::Instance();
        manager.SendEvent(changeSkin, "early");
        StepSeconds(c.activatedAfter);
        EXPECT_TRUE(calls.Of("social").empty());
        EXPECT_TRUE(calls.Of("engine_analytics").empty());
        if (c.consent)
            manager.Activate(*c.consent);
        EXPECT_EQ(manager.IsActivatedWithConsent(), c.consent.value_or(false));
        manager.SendEvent(changeSkin, "late");
        StepSeconds(31);
        EXPECT_EQ(calls.Of("social", "LogAppEvent").size(), c.delivered);
        EXPECT_EQ(calls.Of("engine_analytics").size(), c.delivered);
        EXPECT_EQ(calls.Of("social", "Init").size(), c.socialStarted ? 1u : 0u);
        EXPECT_EQ(calls.Of("social", "ActivateApp").size(), c.socialStarted ? 1u : 0u);
    }
}

TEST_F(AnalyticsManagerTest, AttributionFollowsTheApplicationsSuspendAndResumeOnceStarted) {
    auto& status = ApplicationStatusDetector::Instance();
    status.OnApplicationPause(true);
    status.OnApplicationPause(false);
    EXPECT_TRUE(calls.Of("attribution").empty());
    AnalyticsManager::Instance().Activate(true);
    status.OnApplicationPause(true);
    status.OnApplicationPause(false);
    EXPECT_EQ(calls.Of("attribution", "OnPause").size(), 1u);
    EXPECT_EQ(calls.Of("attribution", "OnResume").size(), 1u);
}

TEST_F(AnalyticsManagerTest, AttributionChangeSetsTheAdNetworkUserProperty) {
    UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
               "attribution": {"network": "Organic", "attribution_seconds": 1}})");
    AnalyticsManager::Instance().Activate(true);
    StepSeconds(1.1);
    std::vector<Json> properties;
    for (const auto& set : calls.Of("analytics", "SetUserProperty")) {
        if (set["name"] == "ad_network")
            properties.push_back(set);
    }
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0]["value"], "Organic");
}

}  // namespace
}  // namespace Corvane::Analytics

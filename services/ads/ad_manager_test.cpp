#include "services/ads/ad_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>

#include "engine/loop/main_thread.h"
#include "engine/platform/platform.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/user_data_manager.h"
#include "sdk/stand_ins.h"
#include "sdk/test_support.h"
#include "sdk/worker.h"
#include "services/ads/ad_test_support.h"
#include "services/ads/conditions/condition_factory.h"

namespace Corvane::Ads {
namespace {

using Error = AdManager::Error;
using Conditions::ConditionFactory;
using engine::TimeSpan;

class AdManagerTest : public testing::AdTest {
  protected:
    // What each format's failure action was handed, if anything.
    struct Outcome {
        std::optional<Error> interstitial;
        std::optional<Error> rewarded;
        std::optional<Error> banner;
    };

    Outcome RequestAll(const std::string& key) {
        Outcome o;
        Ads().ShowInterstitialWithKey(key, {}, [&o](Error e) { o.interstitial = e; });
        Ads().ShowRewardBasedVideoWithKey(key, {}, [&o](Error e) { o.rewarded = e; });
        Ads().ShowBannerWithKey(key, {}, [&o](Error e) { o.banner = e; });
        return o;
    }

    // Waits for the load routine to have filled both formats.
    void WaitForFills() {
        ASSERT_TRUE(StepUntil([this] { return Ads().IsInterstitialLoaded() && Ads().IsRewardBasedVideoLoaded(); }, 12));
    }
};

TEST_F(AdManagerTest, EachRefusalHandsItsErrorToTheFailureAction) {
    struct Case {
        const char* name;
        std::function<void(AdManagerTest&)> setup;
        Outcome expected;
        int notLoadedEvents;  // ad_interstitial_notloaded and ad_reward_notloaded each
    };
    const Case cases[] = {
        {"switched off, whatever the consent",
         [](AdManagerTest& t) {
             AdManager::ConsentDecidedCheck() = [] { return false; };
             t.Ads().isAvailable = false;
         },
         {Error::NotAvailable, Error::NotAvailable, Error::NotAvailable},
         0},
        {"consent undecided",
         [](AdManagerTest&) { AdManager::ConsentDecidedCheck() = [] { return false; }; },
         {Error::NotDecidedConsent, Error::NotDecidedConsent, Error::NotDecidedConsent},
         0},
        {"ad units not initialised",
         [](AdManagerTest&) {},
         {Error::NotInitedYet, Error::NotInitedYet, Error::NotInitedYet},
         0},
        {"a failing condition wins over missing initialisation, except for the banner",
         [](AdManagerTest& t) { t.Ads().SetConditionToShow("placement", ConditionFactory::NonSatisfied()); },
         {Error::SkippedByConditionToShow, Error::SkippedByConditionToShow, Error::NotInitedYet},
         0},
        {"not loaded and offline",
         [](AdManagerTest& t) {
             t.StartAds();
             engine::Platform::Values().reachability = engine::NetworkReachability::NotReachable;
         },
         {Error::NotInternetReachable, Error::NotInternetReachable, std::nullopt},
         0},
        {"not loaded and online",
         [](AdManagerTest& t) { t.StartAds(); },
         {Error::NotLoadedYet, Error::NotLoadedYet, std::nullopt},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsObjects::ResetAll();
        engine::Platform::Reset();
        AdManager::ConsentDecidedCheck() = [] { return true; };
        events->received.clear();
        c.setup(*this);
        const Outcome o = RequestAll("placement");
        EXPECT_EQ(o.interstitial, c.expected.interstitial);
        EXPECT_EQ(o.rewarded, c.expected.rewarded);
        EXPECT_EQ(o.banner, c.expected.banner);
        EXPECT_EQ(events->Count("ad_interstitial_notloaded"), c.notLoadedEvents);
        EXPECT_EQ(events->Count("ad_reward_notloaded"), c.notLoadedEvents);
    }
}

TEST_F(AdManagerTest, AKeyWithoutConditionOrAnEmptyKeyAlwaysPasses) {
    Ads().SetConditionToShow("paced", ConditionFactory::NonSatisfied());
    Ads().SetConditionToShow("", ConditionFactory::NonSatisfied());
    Ads().SetConditionToShow("absent", nullptr);
    EXPECT_FALSE(Ads().ShouldShowAd("paced"));
    EXPECT_TRUE(Ads().ShouldShowAd(""));
    EXPECT_TRUE(Ads().ShouldShowAd("absent"));
    EXPECT_TRUE(Ads().ShouldShowAd("other"));
}

TEST_F(AdManagerTest, TheLoadRoutineStartsOneLoadPerFiveSecondsRewardedBeforeInterstitialBeforeBanner) {
    StartAds();  // queues the interstitial, the rewarded ad and the banner shown on open
    EXPECT_EQ(Ads().PendingLoads(), 3);
    std::vector<std::pair<std::string, double>> starts;
    auto loadsSoFar = [this] {
        std::vector<std::string> names;
        for (const auto& entry : calls.Of("ad_mediation")) {
            const std::string call = entry["call"];
            if (call == "LoadInterstitial" || call == "LoadRewardedAd" || call == "CreateBanner")
                names.push_back(call);
        }
        return names;
    };
    StepSeconds(4.9f);
    EXPECT_TRUE(loadsSoFar().empty());
    StepSeconds(0.2f);
    EXPECT_EQ(loadsSoFar(), (std::vector<std::string>{"LoadRewardedAd"}));
    StepSeconds(5);
    EXPECT_EQ(loadsSoFar(), (std::vector<std::string>{"LoadRewardedAd", "LoadInterstitial"}));
    StepSeconds(5);
    EXPECT_EQ(loadsSoFar(), (std::vector<std::string>{"LoadRewardedAd", "LoadInterstitial", "CreateBanner"}));
    EXPECT_EQ(events->Count("ad_reward_starttoload"), 1);
    EXPECT_EQ(events->Count("ad_interstitial_starttoload"), 1);
}

TEST_F(AdManagerTest, ReloadsAreQueuedOneSecondAfterACloseOrPlayFailureAndTenAfterALoadFailure) {
    struct Case {
        const char* name;
        const char* sdk;
        bool rewarded;
        const char* event;  // the callback's event, from which the delay runs
        double delay;
    };
    const Case cases[] = {
        {"interstitial load failure", R"({"ad_mediation": {"fill_rate": 0}})", false, "ad_interstitial_failtoload", 10},
        {"rewarded load failure", R"({"ad_mediation": {"fill_rate": 0}})", true, "ad_reward_failtoload", 10},
        {"interstitial closed", "{}", false, "ad_interstitial_end", 1},
        {"rewarded closed", "{}", true, "ad_reward_end", 1},
        {"interstitial fails to play", R"({"ad_mediation": {"display_outcome": "failure"}})", false,
         "ad_interstitial_failtoplay", 1},
        {"rewarded fails to play", R"({"ad_mediation": {"display_outcome": "failure"}})", true, "ad_reward_failtoplay",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsObjects::ResetAll();
        auto settings = engine::Json::parse(kQuickSdk);
        settings.merge_patch(engine::Json::parse(c.sdk));
        sdk::SdkConfig::UseSettings(settings);
        auto& ads = Ads();
        ads.usesBanner = false;
        (c.rewarded ? ads.usesInterstitial : ads.usesRewardBasedVideo) = false;
        events->received.clear();
        StartAds();
        ASSERT_EQ(ads.PendingLoads(), 1);
        // After the first run the routine comes round only every 100 s, so the queue shows when a reload joins it.
        ads.intervalAdLoadRoutine = GameTimeSpan::CreateFromTotalSeconds(100);
        ASSERT_TRUE(StepUntil([&] { return ads.PendingLoads() == 0; }, 6));
        if (c.delay == 1) {
            ASSERT_TRUE(
                StepUntil([&] { return c.rewarded ? ads.IsRewardBasedVideoLoaded() : ads.IsInterstitialLoaded(); }, 1));
            if (c.rewarded) {
                ads.ShowRewardBasedVideoWithKey("k");
            } else {
                ads.ShowInterstitialWithKey("k");
            }
        }
        ASSERT_TRUE(StepUntil([&] { return events->Last(c.event) != nullptr; }, 3));
        const double failedAt = events->Last(c.event)->time;
        ASSERT_TRUE(StepUntil([&] { return ads.PendingLoads() == 1; }, 12));
        EXPECT_NEAR(Now() - failedAt, c.delay, 0.05);
    }
}

TEST_F(AdManagerTest, AdsThatFailAfterTheRequestHandTheirErrorOverAndAFailedBannerIsNotRetried) {
    struct Case {
        const char* name;
        const char* sdk;
        AdType format;
        std::optional<Error> expected;  // none: the success action runs
    };
    const Case cases[] = {
        {"banner shown", "{}", AdType::Banner, std::nullopt},
        {"banner fails to load", R"({"ad_mediation": {"fill_rate": 0}})", AdType::Banner, Error::FailedToLoad},
        {"interstitial fails to play", R"({"ad_mediation": {"display_outcome": "failure"}})", AdType::Interstitial,
         Error::FailedToPlay},
        {"rewarded fails to play", R"({"ad_mediation": {"display_outcome": "failure"}})", AdType::Rewarded,
         Error::FailedToPlay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsObjects::ResetAll();
        auto settings = engine::Json::parse(kQuickSdk);
        settings.merge_patch(engine::Json::parse(c.sdk));
        sdk::SdkConfig::UseSettings(settings);
        events->received.clear();
        auto& ads = Ads();
        ads.showsBannerOnOpen = false;
        ads.usesBanner = c.format == AdType::Banner;
        ads.usesInterstitial = c.format == AdType::Interstitial;
        ads.usesRewardBasedVideo = c.format == AdType::Rewarded;
        StartAds();
        std::optional<Error> failed;
        bool succeeded = false;
        auto fail = [&](Error e) { failed = e; };
        if (c.format == AdType::Banner) {
            ads.ShowBannerWithKey(
                "strip", [&] { succeeded = true; }, fail);
        } else {
            ASSERT_TRUE(StepUntil([&] { return ads.IsInterstitialLoaded() || ads.IsRewardBasedVideoLoaded(); }, 6));
            c.format == AdType::Interstitial ? ads.ShowInterstitialWithKey(
                                                   "k", [&] { succeeded = true; }, fail)
                                             : ads.ShowRewardBasedVideoWithKey(
                                                   "k", [&](const AdReward&) { succeeded = true; }, fail);
        }
        ASSERT_TRUE(StepUntil([&] { return succeeded || failed; }, 6));
        EXPECT_EQ(failed, c.expected);
        EXPECT_EQ(succeeded, !c.expected);
        if (c.format == AdType::Banner) {
            EXPECT_EQ(ads.IsBannerShown(), !c.expected);
            EXPECT_EQ(events->Count("ad_banner_show"), c.expected ? 0 : 1);
            StepSeconds(12);
            EXPECT_EQ(calls.Of("ad_mediation", "CreateBanner").size(), 1u) << "one request, one load";
            calls.Clear();
        }
    }
}

TEST_F(AdManagerTest, TheAdTracesAreWrittenOnlyInADevelopmentBuildWhoseSettingsAskForThem) {
    struct Case {
        bool development;
        bool showsDebugLog;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.development ? "development" : "release") + (c.showsDebugLog ? ", traces" : ""));
        // A new run: the SDK starts afresh and the ad service reads its settings again.
        sdk::StandIns::ResetAll();
        UseSdk(kQuickSdk);
        SettingsObjects::ResetAll();
        engine::Platform::Values().isDevelopmentBuild = c.development;
        Ads().showsDebugLog = c.showsDebugLog;
        Ads().modeInDevelopmentBuild = AdManager::AdMode::SameAsRelease;  // the SDK's ads in either build
        engine::LogCapture log;
        StartAds();
        WaitForFills();
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, "OnInterstitialLoaded: "), c.development && c.showsDebugLog);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "AdManager.InitAdMediation: ")) << "logged in every build";
    }
}

TEST_F(AdManagerTest, AShownInterstitialIsCountedPersistedAndClosesIntoTheSuccessAction) {
    StartAds();
    WaitForFills();
    int started = 0;
    int closed = 0;
    std::vector<AdManager::AdImpressionEventArgs> impressions;
    Ads().AdImpressionEvent.AddListener(
        [&](AdManager&, const AdManager::AdImpressionEventArgs& e) { impressions.push_back(e); });
    Ads().ShowInterstitial([&] { ++closed; }, [](Error e) { FAIL() << AdManager::ErrorName(e); }, [&] { ++started; });
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Ads().GetTotalImpressionsOfInterstitials(), 1);
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].Type, AdType::Interstitial);
    EXPECT_EQ(impressions[0].Count, 1);
    EXPECT_EQ(events->Count("ad_interstitial_start"), 1);
    EXPECT_EQ(events->Count("interval_from_last_interstitial"), 0);  // the first of the process
    ASSERT_TRUE(StepUntil([&] { return closed == 1; }, 2));
    EXPECT_EQ(events->Count("ad_interstitial_end"), 1);
    EXPECT_EQ(events->Count("interval_between_end_of_interstitial"), 0);
    EXPECT_EQ(User::UserDataManager::Instance().GetTotalInterstitials(), 1);

    SettingsObjects::ResetAll();  // a new process reads the counters back
    EXPECT_EQ(Ads().GetTotalImpressionsOfInterstitials(), 1);
    EXPECT_EQ(Ads().GetTotalImpressionsOfRewardedVideos(), 0);
    Ads().ResetData();
    SettingsObjects::ResetAll();
    EXPECT_EQ(Ads().GetTotalImpressionsOfInterstitials(), 0);
}

TEST_F(AdManagerTest, AnImpressionsRevenueReachesTheAnalyticsAndTheAttributionInTheCallLog) {
    auto settings = engine::Json::parse(kQuickSdk);
    settings["analytics"] = {{"dependency_seconds", 0}, {"answer_thread", "main"}};
    settings["ad_mediation"]["revenue"] = 0.0125;
    sdk::SdkConfig::UseSettings(settings);
    Analytics::AnalyticsManager::Instance().Activate(true);
    StartAds();
    WaitForFills();
    Ads().ShowInterstitial();
    StepFrame();
    std::vector<engine::Json> lines;
    std::istringstream log(sdk::testing::CallLogText());
    for (std::string line; std::getline(log, line);)
        lines.push_back(engine::Json::parse(line));
    auto find = [&lines](const char* sdkName, const char* call, const char* name) -> const engine::Json* {
        for (const auto& l : lines) {
            if (l["sdk"] == sdkName && l["call"] == call && (!name || l.value("name", "") == name))
                return &l;
        }
        return nullptr;
    };
    const engine::Json* record = find("attribution", "TrackAdRevenue", nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ((*record)["revenue"], 0.0125);
    EXPECT_EQ((*record)["ad_unit"], Ads().maxAdIdsForAndroid.InterstitialId);
    const engine::Json* paid = find("analytics", "LogEvent", "ad_revenue_paid");
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ((*paid)["parameters"]["ad_type"], "Interstitial");
    EXPECT_EQ((*paid)["parameters"]["value"], 0.0125);
    EXPECT_NE(find("social", "LogAppEvent", "ad_revenue_paid"), nullptr);
    EXPECT_EQ(events->Count("ad_revenue_paid"), 1);
}

TEST_F(AdManagerTest, AnUnreadableCounterRecordStartsANewOne) {
    IOUtility::PlayerPrefs::SaveEncryptedString(AdManager::AdDataKey, "{not json");
    EXPECT_EQ(Ads().GetTotalImpressionsOfInterstitials(), 0);
}

TEST_F(AdManagerTest, TheFifthImpressionOfEitherFormatIsReportedOnce) {
    IOUtility::PlayerPrefs::SaveEncryptedObject(AdManager::AdDataKey, AdManager::AdData{3, 1});
    StartAds();
    WaitForFills();
    Ads().ShowRewardBasedVideoWithKey("k");
    StepFrame();  // the SDK reports the impression on its next answer
    EXPECT_EQ(events->Count("ad_impression_5_times"), 1);
    ASSERT_TRUE(StepUntil([&] { return Ads().IsInterstitialLoaded(); }, 6));
    Ads().ShowInterstitialWithKey("k");
    EXPECT_EQ(Ads().GetTotalImpressionsOfInterstitials() + Ads().GetTotalImpressionsOfRewardedVideos(), 6);
    EXPECT_EQ(events->Count("ad_impression_5_times"), 1);
}

TEST_F(AdManagerTest, ARewardedAdPaysOnlyWhenWatchedToTheEndAndCountsEitherWay) {
    struct Case {
        const char* watch;
        bool paid;
    };
    for (const Case c : {Case{"complete", true}, Case{"skip", false}}) {
        SCOPED_TRACE(c.watch);
        SettingsObjects::ResetAll();
        auto settings = engine::Json::parse(kQuickSdk);
        settings["ad_mediation"]["rewarded_watch"] = c.watch;
        settings["ad_mediation"]["reward_label"] = "coin";
        settings["ad_mediation"]["reward_amount"] = 3;
        sdk::SdkConfig::UseSettings(settings);
        events->received.clear();
        const int rewardsBefore = User::UserDataManager::Instance().GetTotalRewards();
        StartAds();
        WaitForFills();
        std::optional<AdReward> paid;
        std::optional<Error> failed;
        Ads().ShowRewardBasedVideo([&](const AdReward& r) { paid = r; }, [&](Error e) { failed = e; });
        StepFrame();
        EXPECT_EQ(events->Count("ad_reward_start"), 1);
        ASSERT_TRUE(StepUntil([&] { return paid || failed; }, 2));
        if (c.paid) {
            ASSERT_TRUE(paid);
            EXPECT_EQ(paid->Label, "coin");
            EXPECT_EQ(paid->Amount, 3);
            EXPECT_LT(Ads().GetTimeSpanFromLastRewardSuccess(), TimeSpan::FromSeconds(1));
        } else {
            EXPECT_EQ(failed, Error::SkippedByUser);
            EXPECT_GT(Ads().GetTimeSpanFromLastRewardSuccess(), TimeSpan::FromDays(365));
        }
        const auto* end = events->Last("ad_reward_end");
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(std::get<bool>(end->values[1]), c.paid);
        EXPECT_EQ(User::UserDataManager::Instance().GetTotalRewards(), rewardsBefore + 1);
    }
}

TEST_F(AdManagerTest, ARewardThatArrivesAfterItsAdClosedDoesNotPayTheNextShow) {
    auto settings = engine::Json::parse(kQuickSdk);
    settings["ad_mediation"]["late_reward_seconds"] = 0.5;
    sdk::SdkConfig::UseSettings(settings);
    StartAds();
    WaitForFills();
    std::optional<Error> first;
    Ads().ShowRewardBasedVideo([](const AdReward&) { FAIL() << "the reward came after the close"; },
                               [&](Error e) { first = e; });
    ASSERT_TRUE(StepUntil([&] { return first.has_value(); }, 3));
    EXPECT_EQ(first, Error::SkippedByUser);
    StepSeconds(1);  // the late reward arrives while no ad shows

    settings["ad_mediation"]["rewarded_watch"] = "skip";
    sdk::SdkConfig::UseSettings(settings);
    ASSERT_TRUE(StepUntil([&] { return Ads().IsRewardBasedVideoLoaded(); }, 12));
    bool paid = false;
    std::optional<Error> second;
    Ads().ShowRewardBasedVideo([&](const AdReward&) { paid = true; }, [&](Error e) { second = e; });
    ASSERT_TRUE(StepUntil([&] { return paid || second; }, 3));
    EXPECT_FALSE(paid) << "the player skipped this show";
    EXPECT_EQ(second, Error::SkippedByUser);
}

TEST_F(AdManagerTest, TheDefaultInterstitialConditionHoldsTenSecondsAfterAnInterstitialOrAPaidReward) {
    StartAds();
    EXPECT_TRUE(Ads().ShouldShowAd(AdManager::DefaultInterstitialAdKey));
    WaitForFills();
    bool closed = false;
    Ads().ShowInterstitial([&] { closed = true; });
    ASSERT_TRUE(StepUntil([&] { return closed; }, 2));
    EXPECT_FALSE(Ads().ShouldShowAd(AdManager::DefaultInterstitialAdKey));
    EXPECT_EQ(Ads().EnsureCanShowInterstitial(), Error::SkippedByConditionToShow);
    clock.Advance(TimeSpan::FromSeconds(9.9));
    EXPECT_FALSE(Ads().ShouldShowAd(AdManager::DefaultInterstitialAdKey));
    clock.Advance(TimeSpan::FromSeconds(0.1));
    EXPECT_TRUE(Ads().ShouldShowAd(AdManager::DefaultInterstitialAdKey));

    ASSERT_TRUE(StepUntil([&] { return Ads().IsRewardBasedVideoLoaded(); }, 1));
    bool paid = false;
    Ads().ShowRewardBasedVideo([&](const AdReward&) { paid = true; });
    ASSERT_TRUE(StepUntil([&] { return paid; }, 2));
    EXPECT_FALSE(Ads().ShouldShowAd(AdManager::DefaultInterstitialAdKey));
    clock.Advance(TimeSpan::FromSeconds(10));
    EXPECT_TRUE(Ads().ShouldShowAd(AdManager::DefaultInterstitialAdKey));
}

TEST_F(AdManagerTest, TimeSpentSuspendedCountsTowardTheIntervals) {
    StartAds();
    WaitForFills();
    bool closed = false;
    Ads().ShowInterstitial([&] { closed = true; });
    ASSERT_TRUE(StepUntil([&] { return closed; }, 2));
    clock.Advance(TimeSpan::FromSeconds(5));
    Ads().OnResume(TimeSpan::FromSeconds(60));
    EXPECT_EQ(Ads().GetTimeSpanFromLastInterstitial(), TimeSpan::FromSeconds(65));
    EXPECT_GT(Ads().GetTimeSpanFromLastRewardSuccess(), TimeSpan::FromDays(365));  // none yet: stays unset
}

TEST_F(AdManagerTest, AnswersFromTheSdksWorkerReachTheCallerOnTheMainThread) {
    engine::MainThread::MarkCurrent();
    auto settings = engine::Json::parse(kQuickSdk);
    settings["ad_mediation"]["answer_thread"] = "worker";
    settings["ad_mediation"]["show_seconds"] = 0;
    sdk::SdkConfig::UseSettings(settings);
    Ads().usesBanner = false;
    Ads().InitAdMediation();
    ASSERT_TRUE(sdk::Worker::WaitIdle());
    ASSERT_TRUE(StepUntil([&] { return Ads().IsInitedAdMediation(); }, 1));
    Ads().InitAdUnits();
    StepSeconds(5.1f);
    ASSERT_TRUE(sdk::Worker::WaitIdle());
    ASSERT_TRUE(Ads().IsRewardBasedVideoLoaded());
    bool onMain = false;
    std::optional<AdReward> paid;
    Ads().ShowRewardBasedVideo([&](const AdReward& r) {
        onMain = engine::MainThread::IsCurrent();
        paid = r;
    });
    ASSERT_TRUE(sdk::Worker::WaitIdle());
    ASSERT_TRUE(StepUntil([&] { return paid.has_value(); }, 1));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(Ads().GetTotalImpressionsOfRewardedVideos(), 1);
}

TEST_F(AdManagerTest, WithoutAMatchingRecordTheFallbackAdapterNeverLoads) {
    engine::Platform::Values().runtimePlatform = engine::RuntimePlatform::Desktop;
    StartAds();
    EXPECT_EQ(Ads().Mediation()->ClassName(), "UnexpectedAdMediaiton");
    EXPECT_EQ(Ads().Mediation()->InterstitialId, "unexpected");
    StepSeconds(11);
    EXPECT_EQ(Ads().EnsureCanShowInterstitial("k"), Error::NotLoadedYet);
}

}  // namespace
}  // namespace Corvane::Ads

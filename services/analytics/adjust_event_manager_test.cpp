#include "services/analytics/adjust_event_manager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/time/date_time.h"
#include "framework/core/application_status_detector.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/user_data_manager.h"
#include "services/ads/ad_manager.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/analytics_test_support.h"

namespace Corvane::Analytics {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using IOUtility::PlayerPrefs;

class AdjustEventManagerTest : public testing::AnalyticsTest {
  protected:
    AdjustEventManagerTest() {
        User::UserDataManager::Instance();  // installed now
    }

    // A new run: the settings and the records read again, the attribution service started once consent is known.
    AdjustEventManager& Start() {
        SettingsObjects::ResetAll();
        calls.Clear();
        return AdjustEventManager::Instance();
    }
    void StartAttribution() { AnalyticsServices::Instance().InitAdjust(true); }
    void Resume() {
        ApplicationStatusDetector::Instance().OnApplicationPause(true);
        ApplicationStatusDetector::Instance().OnApplicationPause(false);
    }

    // The milestones the attribution SDK was sent, by id, in order.
    std::vector<std::string> Sent() {
        StepFrame();
        std::vector<std::string> ids;
        for (const auto& tracked : calls.Of("attribution", "TrackEvent")) {
            for (const auto& entry : AdjustEventManager::Instance().adjustEvents) {
                if (entry.Token() == tracked["token"])
                    ids.push_back(entry.Id());
            }
        }
        return ids;
    }

    engine::FakeClock clock{DateTime(2026, 3, 1, 9, 0, 0)};
};

TEST_F(AdjustEventManagerTest, TheShippedTableHoldsEveryMilestoneOnceWithItsOwnToken) {
    auto& manager = Start();
    engine::LogCapture log;
    EXPECT_TRUE(manager.Validate());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    const auto shipped = manager.GetIds();
    manager.FillDefaultEvents();
    EXPECT_EQ(manager.adjustEvents.size(), 18u) << "filling the defaults adds nothing to the shipped table";
    EXPECT_EQ(shipped.size(), 18u);
    EXPECT_TRUE(shipped.count("daily_activation_002"));
    EXPECT_TRUE(shipped.count("interstitial_impression_070"));
    EXPECT_TRUE(shipped.count("stage_clear_100"));
    for (const auto& entry : manager.adjustEvents) {
        SCOPED_TRACE(entry.Id());
        EXPECT_EQ(entry.Token().size(), 6u);
        for (char c : entry.Token())
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(AdjustEventManager::FormatId("stage_clear", 5), "stage_clear_005");
    EXPECT_EQ(AdjustEventManager::FormatId("stage_clear", 1234), "stage_clear_1234");
}

TEST_F(AdjustEventManagerTest, TheDaysSinceInstallSendTheirMilestoneOnceAtAStartOrAResume) {
    clock.Advance(TimeSpan::FromHours(47));  // one whole day
    Start();
    StartAttribution();
    EXPECT_TRUE(Sent().empty());

    clock.Advance(TimeSpan::FromHours(2));  // two whole days
    Resume();
    EXPECT_EQ(Sent(), std::vector<std::string>{"daily_activation_002"});
    clock.Advance(TimeSpan::FromHours(12));
    Resume();
    EXPECT_EQ(Sent().size(), 1u) << "later resumes within that day send nothing more";

    Start();  // the next run, still on the second day, knows it was sent
    StartAttribution();
    EXPECT_TRUE(Sent().empty());
    clock.Advance(TimeSpan::FromDays(1));
    Start();
    StartAttribution();
    EXPECT_EQ(Sent(), std::vector<std::string>{"daily_activation_003"});
    EXPECT_EQ(AdjustEventManager::Instance().data.SentEventIds,
              (std::vector<std::string>{"daily_activation_002", "daily_activation_003"}));
}

TEST_F(AdjustEventManagerTest, InterstitialImpressionsCountButRewardedOnesDoNot) {
    Start();
    StartAttribution();
    auto& ads = Ads::AdManager::Instance();
    StepFrame();  // the milestones listen from the frame the ad service exists
    for (const auto& [type, count] : std::vector<std::pair<Ads::AdType, int>>{{Ads::AdType::Interstitial, 4},
                                                                              {Ads::AdType::Rewarded, 3},
                                                                              {Ads::AdType::Interstitial, 5},
                                                                              {Ads::AdType::Rewarded, 5}}) {
        ads.AdImpressionEvent.Invoke(ads, {type, count});
    }
    EXPECT_EQ(Sent(), std::vector<std::string>{"interstitial_impression_005"});
}

TEST_F(AdjustEventManagerTest, TheHundredthClearedGameSendsItsMilestoneAndTheNextNone) {
    auto& manager = Start();
    StartAttribution();
    manager.CheckStageClearEvent(100);
    manager.CheckStageClearEvent(101);
    manager.CheckStageClearEvent(100);
    EXPECT_EQ(Sent(), std::vector<std::string>{"stage_clear_100"});
}

TEST_F(AdjustEventManagerTest, AMilestoneWaitsForTheAttributionStartAndIsMarkedOnlyWhenSent) {
    auto& manager = Start();
    manager.CheckStageClearEvent(5);
    StepSeconds(2);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey(AdjustEventManager::AdjustEventLogKey));
    AnalyticsServices::Instance().InitAdjust(false);  // consent refused: started, disabled
    EXPECT_EQ(Sent(), std::vector<std::string>{"stage_clear_005"});
    EXPECT_EQ(calls.Of("attribution", "TrackEvent")[0]["partner_parameters"], engine::Json::object());
    EXPECT_EQ(PlayerPrefs::LoadEncryptedString(AdjustEventManager::AdjustEventLogKey, ""),
              R"({"SentEventIds":["stage_clear_005"]})");
}

TEST_F(AdjustEventManagerTest, WithItsLogDeletedEveryMilestoneReachedAgainIsSentAgain) {
    auto& manager = Start();
    StartAttribution();
    manager.CheckStageClearEvent(10);
    EXPECT_EQ(Sent().size(), 1u);
    manager.ResetData();
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey(AdjustEventManager::AdjustEventLogKey));
    Start();
    StartAttribution();
    AdjustEventManager::Instance().CheckStageClearEvent(10);
    EXPECT_EQ(Sent(), std::vector<std::string>{"stage_clear_010"});
}

TEST_F(AdjustEventManagerTest, TheTableChecksNameEachFaultAndAnUnknownIdHasNoToken) {
    auto& manager = Start();
    manager.adjustEvents = {{"", "aaaaaa"},
                            {"stage_clear_005", ""},
                            {"stage_clear_010", "bbbbbb"},
                            {"stage_clear_010", "cccccc"},
                            {"stage_clear_020", "bbbbbb"}};
    engine::LogCapture log;
    EXPECT_FALSE(manager.Validate());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AdjustEventManager: 1 番目のイベントの ID が空です。"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "AdjustEventManager: 2 番目のイベント (stage_clear_005) の Token が空です。"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "AdjustEventManager: イベント (stage_clear_010) が重複しています。"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "AdjustEventManager: イベント (stage_clear_020) の Token が重複しています。"));
    EXPECT_EQ(manager.GetToken("stage_clear_010"), "bbbbbb");
    EXPECT_EQ(manager.GetToken("stage_clear_999"), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NotFound any events of this ID: stage_clear_999"));
    manager.LogEventIds();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Adjust Events:\n\nstage_clear_005\n"));
}

}  // namespace
}  // namespace Corvane::Analytics

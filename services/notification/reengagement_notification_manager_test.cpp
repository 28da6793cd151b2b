/*
 * Drives the manager through starts, suspensions and resumptions, with a recorded SDK and a fixed
 * clock, and checks which notification calls come out. A test first sets the SDK values and the
 * manager's authored fields, then calls Start, which loads the list, and then raises pause events
 * through the shared ApplicationStatusDetector. Results are read from the recorded calls, from the
 * pending notifications and from the count stored under "reengagement".
 */
#include "services/notification/reengagement_notification_manager.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/time/date_time.h"
#include "framework/core/application_status_detector.h"
#include "framework/storage/player_prefs.h"
#include "sdk/local_notifications.h"
#include "sdk/stand_ins.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/analytics_test_support.h"

namespace Corvane::Notification {
namespace {

using engine::DateTime;
using engine::Json;
using IOUtility::PlayerPrefs;

// The first entry gives three notifications, one hour after the suspension and then daily; the
// second gives two, at 21:00 and two hours later. Tests that use this text therefore expect 3 + 2
// = 5.
constexpr const char* kTwoEntries =
    R"({"notifications": [{"body": "Roll again", "delay": "1h", "repeat": "1dx3"},
                          {"title": "Tundrix.io", "body": "The arena waits", "time": "21:00", "repeat": "2hx2"}]})";

class ReengagementNotificationManagerTest : public Analytics::testing::AnalyticsTest {
  protected:
    // Members are initialized before this body runs, so allowed is already true when UseRemote
    // reads it.
    ReengagementNotificationManagerTest() { UseRemote(Json::object()); }

    // Takes allowed as it stands at the moment of the call, so a test that changes allowed has to
    // call this again before Start. The waits are zero seconds and the answers come on the main
    // thread, which lets one short step deliver them.
    void UseRemote(const Json& values) {
        UseSdk(Json{{"analytics", {{"dependency_seconds", 0}, {"answer_thread", "main"}}},
                    {"remote_config", {{"fetch_seconds", 0}, {"answer_thread", "main"}, {"values", values}}},
                    {"notifications", {{"allowed", allowed}, {"init_seconds", 0}}}}
                   .dump()
                   .c_str());
    }
    // Starts the manager as start-up does and lets the service and the fetch answer.
    void Start(ReengagementNotificationManager& manager) {
        Analytics::AnalyticsServices::Instance().InitFirebaseAnalytics(true);
        manager.Init();
        StepSeconds(0.5f);
    }
    static ApplicationStatusDetector& Status() { return ApplicationStatusDetector::Instance(); }
    // Ids come in the order of the calls, so comparing them with Range also catches a wrong order
    // or a duplicate.
    std::vector<int> Ids(std::string_view call) {
        std::vector<int> ids;
        for (const auto& entry : calls.Of("notifications", call))
            ids.push_back(entry["id"]);
        return ids;
    }
    // Both ends are included: Range(1000000001, 1000000005) has five ids.
    static std::vector<int> Range(int first, int last) {
        std::vector<int> ids;
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
        return ids;
    }

    bool allowed = true;
    // With a suspension at 20:00, the 1h delay and the 21:00 entry fall on the same minute, which
    // is why two expected times in the first test are equal.
    engine::FakeClock clock{DateTime(2024, 3, 10, 20, 0, 0)};
};

TEST_F(ReengagementNotificationManagerTest, EachSuspensionSchedulesEveryRepeatAndTheResumptionCancelsExactlyThem) {
    ReengagementNotificationManager manager;
    manager.defaultReengagementRemoteConfigJson = kTwoEntries;
    Start(manager);
    EXPECT_TRUE(Ids("Cancel").empty());  // nothing was left from an earlier run
    EXPECT_EQ(calls.Of("notifications", "EnablePush").size(), 1u);

    Status().OnApplicationPause(true);
    const auto pending = sdk::LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 5u);
    // Listed by id, not by time: 20:00 + 1h and the same hour on the next two days, then 21:00 and
    // 23:00 of the first day. The fourth is therefore due before the second.
    const DateTime expected[] = {DateTime(2024, 3, 10, 21, 0, 0), DateTime(2024, 3, 11, 21, 0, 0),
                                 DateTime(2024, 3, 12, 21, 0, 0), DateTime(2024, 3, 10, 21, 0, 0),
                                 DateTime(2024, 3, 10, 23, 0, 0)};
    for (size_t i = 0; i < pending.size(); ++i) {
        EXPECT_EQ(pending[i].id, 1000000001 + static_cast<int>(i));
        EXPECT_EQ(pending[i].when, expected[i]) << i;
    }
    // Index 0 belongs to the entry without a title, whose body moves up into the title; index 3 is
    // the first notification of the titled entry.
    EXPECT_EQ(pending[0].title, "Roll again");
    EXPECT_EQ(pending[0].text, "Tap to play!");
    EXPECT_EQ(pending[3].title, "Tundrix.io");
    EXPECT_EQ(pending[3].text, "The arena waits");
    // The stored number counts notifications with their repeats, 5, and not the 2 entries, because
    // the ids to cancel are rebuilt from it.
    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt("reengagement", -1), 5);

    // At 20:10 none of the five is due yet, so the resumption has all of them to cancel.
    clock.Advance(engine::TimeSpan::FromMinutes(10));
    Status().OnApplicationPause(false);
    EXPECT_EQ(Ids("Hide"), Range(1000000001, 1000000005));
    EXPECT_EQ(Ids("Cancel"), Range(1000000001, 1000000005));
    EXPECT_TRUE(sdk::LocalNotifications::Pending().empty());
    // The count must go together with the notifications, or the next start would cancel the same
    // ids again.
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey("reengagement"));
}

// Only a number is left from the earlier run, and it has to be saved before Start, which does the
// cancelling. A count of 2 gives IdOffset + 1 and IdOffset + 2.
TEST_F(ReengagementNotificationManagerTest, NotificationsLeftByAnEndedRunAreCancelledAtTheNextStart) {
    PlayerPrefs::SaveEncryptedInt("reengagement", 2);
    ReengagementNotificationManager manager;
    Start(manager);
    EXPECT_EQ(Ids("Cancel"), Range(1000000001, 1000000002));
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey("reengagement"));
}

TEST_F(ReengagementNotificationManagerTest, TheRemoteListWinsAndTheDefaultStandsInWhenItIsMissing) {
    struct Case {
        const char* what;
        Json remote;
        size_t scheduled;
    };
    // The remote list has one entry without a repeat, so 1 scheduled means remote and 5 means
    // default. "[1]" parses as JSON but is an array, and is treated like a missing list.
    const Case cases[] = {
        {"remote list", {{"reengagement", R"({"notifications": [{"body": "remote", "delay": "2h"}]})"}}, 1},
        {"no remote list", Json::object(), 5},
        {"a remote text that is no object", {{"reengagement", "[1]"}}, 5},
    };
    for (const auto& c : cases) {
        // A fresh process each time: the remote configuration keeps what it fetched.
        sdk::StandIns::ResetAll();
        SettingsObjects::ResetAll();
        UseRemote(c.remote);
        ReengagementNotificationManager manager;
        manager.defaultReengagementRemoteConfigJson = kTwoEntries;
        Start(manager);
        Status().OnApplicationPause(true);
        EXPECT_EQ(sdk::LocalNotifications::Pending().size(), c.scheduled) << c.what;
        // Resuming cancels this round's notifications and removes the stored count, so the next
        // manager finds nothing to cancel at its start.
        Status().OnApplicationPause(false);
    }
}

// The mode is left at DefaultJson, so the remote list set here must be ignored, and not even
// fetched.
TEST_F(ReengagementNotificationManagerTest, ADevelopmentBuildTakesTheDefaultTextAtOnceAndLogsWhenAsked) {
    engine::Platform::Values().isDevelopmentBuild = true;
    UseRemote({{"reengagement", R"({"notifications": [{"body": "remote", "delay": "2h"}]})"}});
    ReengagementNotificationManager manager;
    manager.defaultReengagementRemoteConfigJson = kTwoEntries;
    manager.showsDebugLog = true;
    // Capturing begins before Start because the line about valid entries is logged while the list
    // loads.
    engine::LogCapture log;
    Start(manager);
    EXPECT_TRUE(calls.Of("remote_config", "Fetch").empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "2 valid reengagement notifications. ReengagementNotifications:"));
    Status().OnApplicationPause(true);
    // The earlier line counts the 2 entries of the list; this one counts the 5 notifications after
    // repeats.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Schedule and save 5 notifications in total."));
}

TEST_F(ReengagementNotificationManagerTest, WithoutAValidEntryNothingIsSubscribedOrScheduled) {
    // The last text is proper JSON, but its entry has neither a delay nor a time and so cannot be
    // scheduled.
    for (const char* text : {"", "not json", R"({"notifications": [{"body": "never"}]})"}) {
        ReengagementNotificationManager manager;
        manager.defaultReengagementRemoteConfigJson = text;
        Start(manager);
        EXPECT_FALSE(manager.ReengagementConfig().has_value()) << text;
        Status().OnApplicationPause(true);
        Status().OnApplicationPause(false);
        EXPECT_TRUE(calls.Of("notifications", "Schedule").empty()) << text;
        EXPECT_TRUE(calls.Of("notifications", "EnablePush").empty()) << text;
    }
}

TEST_F(ReengagementNotificationManagerTest, WhenNotificationsAreNotAllowedOnlyEnablesOnInstallStartsThem) {
    allowed = false;
    // The fixture's constructor set the SDK up with allowed still true, so it has to be set up
    // again.
    UseRemote(Json::object());
    for (bool enablesOnInstall : {false, true}) {
        // Both rounds share the recorded calls; without clearing, the counts of the second would
        // include those of the first.
        calls.Clear();
        ReengagementNotificationManager manager;
        manager.enablesOnInstall = enablesOnInstall;
        manager.defaultReengagementRemoteConfigJson = kTwoEntries;
        Start(manager);
        Status().OnApplicationPause(true);
        EXPECT_EQ(calls.Of("notifications", "Initialize").size(), enablesOnInstall ? 1u : 0u);
        EXPECT_EQ(calls.Of("notifications", "Schedule").size(), enablesOnInstall ? 5u : 0u);
        Status().OnApplicationPause(false);
    }
}

TEST_F(ReengagementNotificationManagerTest, ALoadAgainLeavesOneHandlerForEachOfSuspendAndResume) {
    ReengagementNotificationManager manager;
    manager.defaultReengagementRemoteConfigJson = kTwoEntries;
    Start(manager);
    // Start has already loaded the list once through Init, so this is the second load.
    manager.LoadReengagementNotifications();
    StepSeconds(0.5f);
    Status().OnApplicationPause(true);
    Status().OnApplicationPause(false);
    // A second suspend handler would schedule the five again and bring the number of calls to 10.
    EXPECT_EQ(calls.Of("notifications", "Schedule").size(), 5u);
    EXPECT_EQ(calls.Of("notifications", "Cancel").size(), 5u);
}

}  // namespace
}  // namespace Corvane::Notification

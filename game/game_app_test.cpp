#include "game/game_app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/storage/atomic_file.h"
#include "game/command_line.h"
#include "game/testing/game_scene_fixture.h"
#include "sdk/call_log.h"
#include "services/analytics/adjust_event_manager.h"

namespace {

// Runs the program as main does, headless in the fixture's fresh data directory; the fixture's own scene is not
// loaded, only its resets of every process-wide state before and after are used.
class GameAppTest : public GameSceneFixture {
protected:
    void SetUp() override {}
    void TearDown() override {}

    CommandLine Headless(long frames) const {
        CommandLine commandLine;
        commandLine.headless = true;
        commandLine.dataDir = storage.Path();
        commandLine.frames = frames;
        return commandLine;
    }
    // The data directory's sdk.json, laid over the shipped settings as a player's would be.
    void UseSdkFile(const engine::Json& settings) const {
        std::ofstream(storage.Path() + "/sdk.json") << settings.dump();
    }
    // What the run asked of the stand-ins, read back from the data directory's sdk-log.jsonl.
    std::vector<engine::Json> Calls(const std::string& sdk, const std::string& call) const {
        std::vector<engine::Json> calls;
        std::ifstream file(storage.Path() + "/" + sdk::CallLog::FileName);
        for (std::string line; std::getline(file, line);) {
            engine::Json entry = engine::Json::parse(line);
            if (entry["sdk"] == sdk && entry["call"] == call)
                calls.push_back(std::move(entry));
        }
        return calls;
    }
};

TEST_F(GameAppTest, AnObjectStorageThatIsAFileStopsTheStartWithAMessage) {
    std::ofstream(storage.Path() + "/ObjectStorage") << "not a folder";
    ::testing::internal::CaptureStderr();
    const int status = RunGame(Headless(1));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("the object storage folder is unusable"), std::string::npos) << said;
    EXPECT_NE(said.find("ObjectStorage is not a directory"), std::string::npos) << said;
}

TEST_F(GameAppTest, ARunThatCouldNotSaveEndsWithAFailureAndSaysSo) {
    engine::AtomicFile::FailEveryReplaceAtForTests(engine::AtomicFile::Step::Write);
    engine::LogCapture log;
    ::testing::internal::CaptureStderr();
    const int status = RunGame(Headless(120));
    const std::string said = ::testing::internal::GetCapturedStderr();
    engine::AtomicFile::FailEveryReplaceAtForTests(std::nullopt);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("the progress of this run could not be saved"), std::string::npos) << said;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The run ends with"));
}

TEST_F(GameAppTest, TheTemporariesOfAnInterruptedSaveAreRemovedAtTheStart) {
    std::ofstream(storage.Path() + "/.prefs.json.tmp-31337-0") << "half";
    ASSERT_EQ(RunGame(Headless(1)), 0);
    EXPECT_FALSE(std::ifstream(storage.Path() + "/.prefs.json.tmp-31337-0").good());
}

TEST_F(GameAppTest, AHeadlessIphoneRunAsksForConsentBeforeIos14Point5AndFollowsTheTrackingPromptFromIt) {
    struct Case {
        const char* version;
        bool trackingPrompt;
    };
    for (const Case c : {Case{"14.4", false}, Case{"14.5", true}}) {
        SCOPED_TRACE(c.version);
        ProcessStateReset::Reset();
        std::remove((storage.Path() + "/prefs.json").c_str());
        std::remove((storage.Path() + "/" + sdk::CallLog::FileName).c_str());
        UseSdkFile({{"device", {{"platform", "ios"}, {"os_version", c.version}, {"tracking_authorization", "authorized"}}},
                    {"device_locale", {{"region", "DE"}}}});
        ASSERT_EQ(RunGame(Headless(600)), 0);
        EXPECT_EQ(Calls("ad_mediation", "RequestTrackingAuthorization").size(), c.trackingPrompt ? 1u : 0u);
        // Before 14.5 the consent dialog waits for the player: nothing starts. From it the system's prompt stands
        // in, and the attribution, the analytics, the fetch and the ads follow the ad-mediation SDK's start.
        const bool started = c.trackingPrompt;
        EXPECT_EQ(Calls("attribution", "Start").size(), started ? 1u : 0u);
        EXPECT_EQ(Calls("analytics", "SetAnalyticsCollectionEnabled").size(), started ? 1u : 0u);
        EXPECT_EQ(Calls("remote_config", "Fetch").empty(), !started);
        EXPECT_EQ(Calls("ad_mediation", "LoadInterstitial").empty(), !started);
        // The cross-promotion reports to its iOS links.
        for (const auto& request : Calls("web_request", "Get")) {
            EXPECT_NE(request["uri"].get<std::string>().find("adgroup=ios"), std::string::npos) << request.dump();
        }
    }
}

TEST_F(GameAppTest, AHeadlessDevelopmentRunSendsOnlyToTheAnalyticsWithCollectionOffOnDummyAdsAndAsksForTheToken) {
    CommandLine commandLine = Headless(900);
    commandLine.development = true;
    engine::LogCapture log;
    ASSERT_EQ(RunGame(commandLine), 0);
    EXPECT_TRUE(log.Contains("AdManager.InitAdMediation: DummyAdMediation"));
    EXPECT_TRUE(Calls("ad_mediation", "LoadInterstitial").empty()) << "the dummy ads load nothing of the SDK";
    EXPECT_TRUE(Calls("attribution", "Start").empty()) << "the development build's adapters: log and analytics";
    EXPECT_TRUE(Calls("social", "Init").empty());
    EXPECT_FALSE(Calls("analytics", "LogEvent").empty());
    EXPECT_TRUE(Calls("engine_analytics", "CustomEvent").empty());
    const auto collection = Calls("analytics", "SetAnalyticsCollectionEnabled");
    ASSERT_EQ(collection.size(), 1u);
    EXPECT_EQ(collection[0]["enabled"], false) << "off in a development build, whatever the consent";
    // Ten seconds of game time after the analytics service is ready, the token is asked for without a caller.
    const auto tokens = Calls("installations", "GetToken");
    ASSERT_FALSE(tokens.empty());
    EXPECT_GE(tokens.back()["frame"].get<int>(), 600);
    EXPECT_FALSE(log.Contains("FirebaseInstallations: GetTokenAsync.task.Status: Faulted"));
}

TEST_F(GameAppTest, AScriptedPauseOfTwoDaysSchedulesTheNotificationsCancelsThemOnReturnAndSendsTheDayMilestone) {
    UseSdkFile({{"lifecycle", {{{"frame", 300}, {"pause_seconds", 2 * 24 * 3600}}}}});
    ASSERT_EQ(RunGame(Headless(400)), 0);
    const auto scheduled = Calls("notifications", "Schedule");
    const auto cancelled = Calls("notifications", "Cancel");
    ASSERT_FALSE(scheduled.empty());
    ASSERT_EQ(cancelled.size(), scheduled.size());
    for (size_t i = 0; i < scheduled.size(); ++i) {
        EXPECT_EQ(scheduled[i]["frame"], 300);
        EXPECT_EQ(cancelled[i]["frame"], 300);
        EXPECT_EQ(cancelled[i]["id"], scheduled[i]["id"]);
    }
    ASSERT_EQ(Calls("attribution", "OnPause").size(), 1u);
    ASSERT_EQ(Calls("attribution", "OnResume").size(), 1u);
    // Back after two whole days since the install: the day milestone goes to the attribution service, once.
    const auto events = Calls("attribution", "TrackEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["frame"], 300);
    EXPECT_EQ(events[0]["token"], Corvane::Analytics::AdjustEventManager::Instance().GetToken("daily_activation_002"));
}

}  // namespace

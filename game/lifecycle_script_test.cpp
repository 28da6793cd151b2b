#include "game/lifecycle_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/log/log.h"
#include "engine/time/date_time.h"
#include "framework/core/application_status_detector.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/analytics_test_support.h"
#include "services/notification/reengagement_notification_manager.h"

namespace {

using Corvane::ApplicationStatusDetector;
using engine::Json;
using engine::TimeSpan;

class LifecycleScriptTest : public Corvane::Analytics::testing::AnalyticsTest {
  protected:
    void UseLifecycle(const Json& lifecycle) {
        UseSdk(Json{{"analytics", {{"dependency_seconds", 0}, {"answer_thread", "main"}}},
                    {"remote_config", {{"fetch_seconds", 0}, {"answer_thread", "main"}}},
                    {"notifications", {{"allowed", true}, {"init_seconds", 0}}},
                    {"lifecycle", lifecycle}}
                   .dump()
                   .c_str());
    }
    // The frame of each call of the notifications service.
    std::vector<int64_t> FramesOf(const char* call) const {
        std::vector<int64_t> frames;
        for (const auto& entry : calls.Of("notifications", call))
            frames.push_back(entry["frame"]);
        return frames;
    }
};

TEST_F(LifecycleScriptTest, AScriptedPauseSuspendsTheApplicationForItsSecondsOfWallClock) {
    UseLifecycle(Json::parse(R"([{"frame": 30, "pause_seconds": 3600}])"));
    engine::FakeClock clock{engine::DateTime(2026, 1, 5, 12, 0, 0)};
    LifecycleScript script(loop, LifecycleScript::FromSdkSettings());
    loop.AddSystem(script);
    Corvane::Analytics::AnalyticsManager::Instance().Activate(true);
    auto& notifications = Corvane::Notification::ReengagementNotificationManager::Instance();
    notifications.Init();
    std::vector<TimeSpan> resumed;
    int suspended = 0;
    auto& status = ApplicationStatusDetector::Instance();
    status.OnSuspend.AddListener([&] { ++suspended; });
    status.OnResume.AddListener([&](TimeSpan span) { resumed.push_back(span); });
    calls.Clear();

    loop.RunFrames(29, kFrame);
    EXPECT_EQ(suspended, 0);
    EXPECT_TRUE(calls.Of("notifications", "Schedule").empty());
    loop.RunFrames(31, kFrame);
    EXPECT_EQ(suspended, 1);
    EXPECT_EQ(resumed, std::vector<TimeSpan>{TimeSpan::FromHours(1)});
    EXPECT_EQ(engine::Clock::Now(), engine::DateTime(2026, 1, 5, 13, 0, 0));
    // The shipped notifications are scheduled as the application goes and cancelled as it comes back.
    const auto scheduled = FramesOf("Schedule");
    ASSERT_FALSE(scheduled.empty());
    EXPECT_EQ(scheduled.front(), 30);
    EXPECT_EQ(FramesOf("Cancel").size(), scheduled.size());
    EXPECT_EQ(FramesOf("Cancel").front(), 30);
    // So does the attribution service.
    ASSERT_EQ(calls.Of("attribution", "OnPause").size(), 1u);
    ASSERT_EQ(calls.Of("attribution", "OnResume").size(), 1u);
}

TEST_F(LifecycleScriptTest, EntriesThatAreNotPausesAreReportedAndLeftOut) {
    UseLifecycle(Json::parse(R"([{"frame": 600, "pause_seconds": 3600}, {"frame": -1, "pause_seconds": 5},
                                 {"frame": 10}, "soon", {"frame": 20, "pause_seconds": 0.5}])"));
    engine::LogCapture log;
    const auto pauses = LifecycleScript::FromSdkSettings();
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0].frame, 20);
    EXPECT_EQ(pauses[0].length, TimeSpan::FromMilliseconds(500));
    EXPECT_EQ(pauses[1].frame, 600);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "lifecycle entry 2 needs a frame"));

    UseLifecycle(Json::parse(R"({"frame": 1})"));
    EXPECT_TRUE(LifecycleScript::FromSdkSettings().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"lifecycle\" must be a list"));
}

}  // namespace

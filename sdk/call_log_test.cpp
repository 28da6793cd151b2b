#include "sdk/call_log.h"

#include <gtest/gtest.h>

#include "sdk/analytics.h"
#include "sdk/installations.h"
#include "sdk/test_support.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

using engine::Json;

TEST(CallLog, EachCallIsOneJsonObjectALineInTheDataDirectory) {
    testing::TempDataDirectory data;
    AnalyticsParameter params[] = {{"score", int64_t{4}}, {"ratio", 0.5}, {"name", std::string("Santa")}};
    Analytics::LogEvent("post_score", params);
    Analytics::SetUserProperty("ad_network", "Organic");

    auto lines = data.CallLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["sdk"], "analytics");
    EXPECT_EQ(lines[0]["call"], "LogEvent");
    EXPECT_EQ(lines[0]["name"], "post_score");
    EXPECT_EQ(lines[0]["parameters"], Json::parse(R"({"score": 4, "ratio": 0.5, "name": "Santa"})"));
    EXPECT_EQ(lines[1]["call"], "SetUserProperty");
    EXPECT_EQ(lines[1]["value"], "Organic");
}

TEST(CallLog, TheInstallationTokenNeverReachesTheLog) {
    testing::TempDataDirectory data;
    SdkConfig::UseSettings(Json::parse(R"({"installations": {"answer_thread": "worker"}})"));
    std::string token;
    Installations::GetTokenAsync(true, [&](TaskStatus status, std::string t) {
        if (status == TaskStatus::Completed) token = std::move(t);
    });
    ASSERT_TRUE(Worker::WaitIdle());
    ASSERT_FALSE(token.empty());
    CallLog::Flush();
    std::string text = data.CallLogText();
    EXPECT_NE(text.find("\"GetToken\""), std::string::npos);
    EXPECT_EQ(text.find(token), std::string::npos);
}

TEST(CallLog, FollowsTheDataDirectoryWhenItChanges) {
    testing::TempDataDirectory first;
    Analytics::SetUserId("a");
    {
        testing::TempDataDirectory second;
        Analytics::SetUserId("b");
        EXPECT_EQ(second.CallLogLines().size(), 1u);
    }
    engine::DataDirectory::SetPath(first.Path());
    Analytics::SetUserId("c");
    auto lines = first.CallLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["user_id"], "c");
}

}  // namespace
}  // namespace sdk

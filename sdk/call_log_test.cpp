#include "sdk/call_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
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

TEST(CallLog, ALineTornByAKillIsCutBeforeTheNextRunAppends) {
    testing::TempDataDirectory data;
    data.Write("sdk-log.jsonl", "{\"sdk\":\"analytics\",\"call\":\"SetUserId\",\"frame\":3,\"user_id\":\"a\"}\n"
                                "{\"sdk\":\"analytics\",\"call\":\"LogEv");
    Analytics::SetUserId("b");
    auto lines = data.CallLogLines();  // each line parsed as one JSON object
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["user_id"], "a");
    EXPECT_EQ(lines[1]["user_id"], "b");
}

TEST(CallLog, RotatesAtItsSizeKeepingTheNewestFileAndOneOlder) {
    testing::TempDataDirectory data;
    constexpr long long kRotateBytes = 400;
    CallLog::SetRotateBytesForTests(kRotateBytes);
    for (int i = 0; i < 40; ++i) {
        Analytics::SetUserId("player-" + std::to_string(i));
    }
    CallLog::Flush();
    CallLog::SetRotateBytesForTests(std::nullopt);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{CallLog::OlderFileName, CallLog::FileName}));
    for (const char* name : {CallLog::FileName, CallLog::OlderFileName}) {
        const std::string path = data.Path() + "/" + name;
        // A file reaches the size with its last line, so it ends within one line of it.
        EXPECT_LT(static_cast<long long>(std::filesystem::file_size(path)), kRotateBytes + 100) << name;
    }
    auto newest = data.CallLogLines();
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.back()["user_id"], "player-39");
    std::ifstream older(data.Path() + "/" + CallLog::OlderFileName);
    std::string line;
    std::string last;
    while (std::getline(older, line)) {
        last = Json::parse(line)["user_id"];
    }
    EXPECT_EQ(last, "player-" + std::to_string(39 - static_cast<int>(newest.size())));
}

TEST(CallLog, AFifoInTheLogsPlaceIsReportedAndNeverHoldsTheGame) {
    testing::TempDataDirectory data;
    const std::string path = data.Path() + "/" + CallLog::FileName;
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    engine::LogCapture log;
    Analytics::SetUserId("a");
    CallLog::Flush();  // returns: the line is dropped, not waiting for a reader
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot be opened; calls are not recorded"));
}

}  // namespace
}  // namespace sdk

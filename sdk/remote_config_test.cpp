#include "sdk/remote_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "sdk/call_log.h"
#include "sdk/test_support.h"
#include "sdk/worker.h"

namespace sdk {
namespace {

using engine::Json;

class RemoteConfigStandIn : public ::testing::Test {
protected:
    void SetUp() override { testing::ResetClock(); }
    void Use(const char* settings) { SdkConfig::UseSettings(Json::parse(settings)); }

    testing::TempDataDirectory data;
};

TEST_F(RemoteConfigStandIn, MainThreadFetchAnswersAfterItsSecondsAndActivationBringsTheValues) {
    Use(R"({"remote_config": {"values": {"time_of_one_play_new": 45, "title": "Snow"}, "fetch_seconds": 0.3,
                              "answer_thread": "main"}})");
    RemoteConfig::SetDefaults({{"time_of_one_play_new", int64_t{60}}});
    std::optional<TaskStatus> fetched;
    RemoteConfig::FetchAsync(0, [&](TaskStatus s) { fetched = s; });
    testing::StepSeconds(0.2);
    EXPECT_FALSE(fetched);
    testing::StepSeconds(0.2);
    ASSERT_EQ(fetched, TaskStatus::Completed);
    EXPECT_EQ(RemoteConfig::GetValue("time_of_one_play_new").AsLong(), 60);  // fetched, not yet active

    std::optional<bool> activated;
    RemoteConfig::ActivateAsync([&](TaskStatus s, bool any) { activated = s == TaskStatus::Completed && any; });
    testing::StepFrame();
    EXPECT_EQ(activated, true);
    EXPECT_EQ(RemoteConfig::GetValue("time_of_one_play_new").AsLong(), 45);
    EXPECT_EQ(RemoteConfig::GetValue("time_of_one_play_new").Source(), ValueSource::Remote);
    auto keys = RemoteConfig::Keys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "title"), keys.end());  // a fetched key without a default
    EXPECT_NE(std::find(keys.begin(), keys.end(), "time_of_one_play_new"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "absent"), keys.end());
}

TEST_F(RemoteConfigStandIn, WorkerFetchAnswersOnTheWorkerThread) {
    Use(R"({"remote_config": {"fetch_seconds": 0, "answer_thread": "worker"}})");
    std::thread::id answeredOn;
    RemoteConfig::FetchAsync(0, [&](TaskStatus) { answeredOn = std::this_thread::get_id(); });
    ASSERT_TRUE(Worker::WaitIdle());
    EXPECT_NE(answeredOn, std::thread::id());
    EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST_F(RemoteConfigStandIn, OutcomesOfAFetch) {
    struct Case {
        const char* outcome;
        std::optional<TaskStatus> expected;
    };
    for (const Case& c : {Case{"failure", TaskStatus::Faulted}, Case{"canceled", TaskStatus::Canceled},
                          Case{"timeout", std::nullopt}}) {
        Use((std::string(R"({"remote_config": {"fetch_seconds": 0.1, "answer_thread": "main", "outcome": ")") +
             c.outcome + "\"}}")
                .c_str());
        std::optional<TaskStatus> fetched;
        RemoteConfig::FetchAsync(0, [&](TaskStatus s) { fetched = s; });
        testing::StepSeconds(5);
        EXPECT_EQ(fetched, c.expected) << c.outcome;
    }
}

TEST_F(RemoteConfigStandIn, YoungFetchIsAnsweredFromTheCacheWithoutAskingTheServers) {
    Use(R"({"remote_config": {"fetch_seconds": 0.3, "answer_thread": "main", "values": {"a": 1}}})");
    CallRecorder calls;
    int answers = 0;
    RemoteConfig::FetchAsync(3600, [&](TaskStatus) { ++answers; });
    testing::StepSeconds(0.5);
    Use(R"({"remote_config": {"fetch_seconds": 0.3, "answer_thread": "main", "outcome": "failure"}})");
    RemoteConfig::FetchAsync(3600, [&](TaskStatus s) { answers += s == TaskStatus::Completed ? 10 : 100; });
    testing::StepFrame();
    EXPECT_EQ(answers, 11);
    auto fetches = calls.Of("remote_config", "Fetch");
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(fetches[0]["cached"], false);
    EXPECT_EQ(fetches[1]["cached"], true);

    // A cache expiration of zero always asks the servers.
    RemoteConfig::FetchAsync(0, [&](TaskStatus s) { answers += s == TaskStatus::Faulted ? 1000 : 0; });
    testing::StepSeconds(0.5);
    EXPECT_EQ(answers, 1011);
}

TEST_F(RemoteConfigStandIn, FailedActivationKeepsTheActiveValues) {
    Use(R"({"remote_config": {"fetch_seconds": 0, "answer_thread": "main", "values": {"a": 2},
                              "activate_outcome": "failure"}})");
    RemoteConfig::SetDefaults({{"a", int64_t{1}}});
    RemoteConfig::FetchAsync(0, {});
    testing::StepFrame();
    std::optional<TaskStatus> status;
    RemoteConfig::ActivateAsync([&](TaskStatus s, bool) { status = s; });
    testing::StepFrame();
    EXPECT_EQ(status, TaskStatus::Faulted);
    EXPECT_EQ(RemoteConfig::GetValue("a").AsLong(), 1);
}

TEST(ConfigValue, ReadsEachTypeAndRefusesMalformedTexts) {
    auto v = [](const char* text) { return ConfigValue(text, ValueSource::Remote); };
    EXPECT_EQ(v("true").AsBool(), true);
    EXPECT_EQ(v("0").AsBool(), false);
    EXPECT_EQ(v("maybe").AsBool(), std::nullopt);
    EXPECT_EQ(v("4294967297").AsLong(), 4294967297);
    EXPECT_EQ(v("45.0").AsLong(), 45);
    EXPECT_EQ(v("45.5").AsLong(), std::nullopt);
    EXPECT_EQ(v("12abc").AsLong(), std::nullopt);
    EXPECT_EQ(v("0.1").AsDouble(), 0.1);
    EXPECT_EQ(v("").AsDouble(), std::nullopt);
    EXPECT_EQ(v("fast").AsDouble(), std::nullopt);
    EXPECT_EQ(v("{\"a\":1}").AsString(), "{\"a\":1}");
}

TEST(RemoteConfigValues, FetchedValuesKeepTheirTextForm) {
    testing::TempDataDirectory data;
    testing::ResetClock();
    SdkConfig::UseSettings(Json::parse(R"({"remote_config": {"fetch_seconds": 0, "answer_thread": "main",
        "values": {"flag": true, "ratio": 0.25, "name": "Snow", "layout": {"rows": 3}}}})"));
    RemoteConfig::FetchAsync(0, {});
    testing::StepFrame();
    RemoteConfig::ActivateAsync({});
    testing::StepFrame();
    EXPECT_EQ(RemoteConfig::GetValue("flag").AsBool(), true);
    EXPECT_EQ(RemoteConfig::GetValue("ratio").AsDouble(), 0.25);
    EXPECT_EQ(RemoteConfig::GetValue("name").AsString(), "Snow");
    EXPECT_EQ(RemoteConfig::GetValue("layout").AsString(), "{\"rows\":3}");
    EXPECT_EQ(RemoteConfig::GetValue("absent").Source(), ValueSource::Static);
}

}  // namespace
}  // namespace sdk

#include "sdk/sdk_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/log/log.h"
#include "sdk/test_support.h"

namespace sdk {
namespace {

using engine::Json;
using engine::LogCapture;
using engine::LogLevel;

TEST(SdkConfig, ShippedDefaultsComeFromTheResourcesFile) {
    testing::TempDataDirectory data;
    const auto& rc = SdkConfig::Current().remoteConfig;
    EXPECT_DOUBLE_EQ(rc.fetchSeconds, 0.3);
    EXPECT_EQ(rc.outcome, FetchOutcome::Ok);
    EXPECT_EQ(rc.answerThread, AnswerThread::Main);
}

TEST(SdkConfig, DataDirectoryFileIsLaidOverTheResourcesAndTheCommandLineFileOverBoth) {
    testing::TempDataDirectory data;
    data.Write("sdk.json", R"({"remote_config": {"values": {"time_of_one_play_new": 45}, "outcome": "failure"},
                               "analytics": {"answer_thread": "worker"}})");
    data.Write("mine.json", R"({"remote_config": {"outcome": "timeout", "fetch_seconds": 2}})");

    SdkConfig::Reload();
    EXPECT_EQ(SdkConfig::Current().remoteConfig.outcome, FetchOutcome::Failure);
    EXPECT_EQ(SdkConfig::Current().remoteConfig.values["time_of_one_play_new"], 45);

    SdkConfig::SetOverrideFile(data.Path() + "/mine.json");
    const auto& config = SdkConfig::Current();
    EXPECT_EQ(config.remoteConfig.outcome, FetchOutcome::Timeout);
    EXPECT_DOUBLE_EQ(config.remoteConfig.fetchSeconds, 2);
    EXPECT_EQ(config.remoteConfig.values["time_of_one_play_new"], 45);  // kept from the data directory's file
    EXPECT_EQ(config.analytics.answerThread, AnswerThread::Worker);
    EXPECT_EQ(config.remoteConfig.activateOutcome, TaskOutcome::Ok);  // kept from the resources
}

TEST(SdkConfig, MalformedFileIsNamedAndIgnoredWithoutStoppingTheGame) {
    testing::TempDataDirectory data;
    data.Write("sdk.json", R"({"remote_config": {"outcome": "failure",)");
    LogCapture log;
    SdkConfig::Reload();
    const auto& config = SdkConfig::Current();
    EXPECT_EQ(config.remoteConfig.outcome, FetchOutcome::Ok);
    EXPECT_TRUE(log.Contains(LogLevel::Error, data.Path() + "/sdk.json is not valid JSON"));
}

TEST(SdkConfig, ValueOfTheWrongKindIsNamedWithItsFileAndTheEarlierValueStays) {
    testing::TempDataDirectory data;
    data.Write("sdk.json", R"({"remote_config": {"fetch_seconds": "soon", "outcome": "sometimes", "values": [1],
                                                 "answer_thread": "worker"},
                               "installations": 3})");
    LogCapture log;
    SdkConfig::Reload();
    const auto& config = SdkConfig::Current();
    EXPECT_DOUBLE_EQ(config.remoteConfig.fetchSeconds, 0.3);
    EXPECT_EQ(config.remoteConfig.outcome, FetchOutcome::Ok);
    EXPECT_TRUE(config.remoteConfig.values.is_object());
    EXPECT_EQ(config.remoteConfig.answerThread, AnswerThread::Worker);  // the good value of the same file applies
    const std::string file = data.Path() + "/sdk.json";
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": remote_config.fetch_seconds must be a number"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": remote_config.outcome must be one of ok, failure"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": remote_config.values must be an object"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": \"installations\" must be an object"));
}

TEST(SdkConfig, MissingCommandLineFileIsReported) {
    testing::TempDataDirectory data;
    LogCapture log;
    SdkConfig::SetOverrideFile(data.Path() + "/absent.json");
    EXPECT_EQ(SdkConfig::Current().remoteConfig.outcome, FetchOutcome::Ok);
    EXPECT_TRUE(log.Contains(LogLevel::Error, data.Path() + "/absent.json cannot be read"));
}

TEST(SdkConfig, TestSettingsReplaceTheUserFiles) {
    testing::TempDataDirectory data;
    data.Write("sdk.json", R"({"remote_config": {"outcome": "failure"}})");
    SdkConfig::UseSettings(Json::parse(R"({"remote_config": {"fetch_seconds": 0}})"));
    EXPECT_EQ(SdkConfig::Current().remoteConfig.outcome, FetchOutcome::Ok);
    EXPECT_DOUBLE_EQ(SdkConfig::Current().remoteConfig.fetchSeconds, 0);
}

TEST(SdkConfig, OtherStandInsFindTheirOwnSections) {
    testing::TempDataDirectory data;
    SdkConfig::UseSettings(Json::parse(R"({"ads": {"fill_rate": 0.5}})"));
    const Json* fill = SdkConfig::Current().Find("ads", "fill_rate");
    ASSERT_NE(fill, nullptr);
    EXPECT_DOUBLE_EQ(fill->get<double>(), 0.5);
    EXPECT_EQ(SdkConfig::Current().Find("ads", "absent"), nullptr);
}

TEST(SdkConfig, ACountBeyondTheIntRangeIsReportedAndLeftOut) {
    testing::TempDataDirectory data;
    data.Write("sdk.json", R"({"ad_mediation": {"clicks": 3000000000, "reward_amount": 1e300, "fill_rate": 0.5}})");
    LogCapture log;
    SdkConfig::Reload();
    const auto& config = SdkConfig::Current();
    // Left out of this file, so the shipped default stands.
    const engine::Json* clicks = config.Find("ad_mediation", "clicks");
    ASSERT_NE(clicks, nullptr);
    EXPECT_EQ(clicks->get<double>(), 0);
    const engine::Json* reward = config.Find("ad_mediation", "reward_amount");
    EXPECT_TRUE(reward == nullptr || reward->get<double>() < 1e10);
    ASSERT_NE(config.Find("ad_mediation", "fill_rate"), nullptr);
    const std::string file = data.Path() + "/sdk.json";
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": ad_mediation.clicks must be a number from 0 to 2147483647"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + ": ad_mediation.reward_amount must be a number from 0 to"));
}

TEST(SdkConfig, AFileThatIsNotARegularFileIsReportedWithoutBeingRead) {
    testing::TempDataDirectory data;
    const std::string fifo = data.Path() + "/sdk.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    LogCapture log;
    SdkConfig::SetOverrideFile("/dev/zero");
    EXPECT_EQ(SdkConfig::Current().remoteConfig.outcome, FetchOutcome::Ok);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SDK settings /dev/zero cannot be read (/dev/zero is not a regular file)"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SDK settings " + fifo + " cannot be read (" + fifo + " is not a regular"));
}

}  // namespace
}  // namespace sdk

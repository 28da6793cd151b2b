#include "framework/user/user_data_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "framework/remote_config/remote_config_manager.h"
#include "framework/storage/player_prefs.h"
#include "services/analytics/analytics_services.h"
#include "services/analytics/analytics_test_support.h"

namespace Corvane::User {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using IOUtility::PlayerPrefs;

class UserDataManagerTest : public Analytics::testing::AnalyticsTest {
protected:
    UserDataManagerTest() {
        UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
                   "remote_config": {"fetch_seconds": 0, "answer_thread": "main"}})");
    }

    UserDataManager& Manager() { return UserDataManager::Instance(); }
    // A fresh process: the record is read again from the preferences.
    UserDataManager& Restart() {
        SettingsObjects::ResetAll();
        Analytics::AnalyticsManager::ResetInstance();
        return UserDataManager::Instance();
    }
    std::shared_ptr<Analytics::testing::RecordingAdapter> Record() {
        auto recorder = std::make_shared<Analytics::testing::RecordingAdapter>();
        Analytics::AnalyticsManager::Instance().AddAdapter(recorder);
        return recorder;
    }

    engine::FakeClock clock{DateTime(2024, 3, 10, 12, 0, 0)};
};

TEST_F(UserDataManagerTest, PlayCountsAtTheIntMaximumStayThere) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    Manager().IncrementGamePlayCount(true, kMax - 1);
    EXPECT_EQ(Manager().IncrementGamePlayCount(true, 5), kMax);
    EXPECT_EQ(Manager().GetTotalClearedGames(), kMax);
    EXPECT_EQ(Restart().GetTotalGames(), kMax);
}

TEST_F(UserDataManagerTest, FirstStartEverMakesANewRecordAndCountsTheFirstDay) {
    EXPECT_FALSE(PlayerPrefs::HasEncryptedKey("UserData"));
    auto& m = Manager();
    EXPECT_FALSE(m.IsFirstLogin());
    EXPECT_EQ(m.Data().firstLongDateString, "20240310120000");
    EXPECT_TRUE(PlayerPrefs::HasEncryptedKey("UserData"));
    EXPECT_TRUE(m.Login());
    EXPECT_EQ(m.GetTotalLoginDays(), 1);
    EXPECT_EQ(m.GetContinuousLoginDays(), 1);
    EXPECT_EQ(Restart().GetTotalLoginDays(), 1);
}

TEST_F(UserDataManagerTest, LoginCountsCalendarDaysByLocalMidnight) {
    struct Case {
        const char* name;
        std::vector<DateTime> starts;
        std::vector<bool> newDays;
        int totalDays;
        int run;
    };
    const std::vector<Case> cases = {
        {"same day", {DateTime(2024, 3, 10, 9, 0, 0), DateTime(2024, 3, 10, 21, 0, 0)}, {true, false}, 1, 1},
        {"next day", {DateTime(2024, 3, 10, 9, 0, 0), DateTime(2024, 3, 11, 9, 0, 0)}, {true, true}, 2, 2},
        {"a day missed", {DateTime(2024, 3, 10, 9, 0, 0), DateTime(2024, 3, 12, 9, 0, 0)}, {true, true}, 2, 1},
        {"across midnight", {DateTime(2024, 3, 10, 23, 59, 0), DateTime(2024, 3, 11, 0, 1, 0)}, {true, true}, 2, 2},
        {"clock set back",
         {DateTime(2024, 3, 10, 9, 0, 0), DateTime(2024, 3, 9, 9, 0, 0), DateTime(2024, 3, 10, 10, 0, 0),
          DateTime(2024, 3, 11, 9, 0, 0)},
         {true, false, true, true},
         3,
         3},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteEncryptedKey("UserData");
        clock.SetNow(c.starts[0]);
        auto* m = &Restart();
        for (size_t i = 0; i < c.starts.size(); ++i) {
            clock.SetNow(c.starts[i]);
            m = &Restart();
            EXPECT_EQ(m->Login(), c.newDays[i]) << c.name << " start " << i;
        }
        EXPECT_EQ(m->GetTotalLoginDays(), c.totalDays) << c.name;
        EXPECT_EQ(m->GetContinuousLoginDays(), c.run) << c.name;
    }
}

TEST_F(UserDataManagerTest, SameDayStartMovesTheLastLoginAndAClockSetBackStoresTheEarlierDate) {
    Manager().Login();
    clock.SetNow(DateTime(2024, 3, 10, 18, 30, 0));
    EXPECT_FALSE(Restart().Login());
    EXPECT_EQ(Manager().Data().lastLongDateString, "20240310183000");
    clock.SetNow(DateTime(2024, 3, 9, 8, 0, 0));
    EXPECT_FALSE(Restart().Login());
    EXPECT_EQ(Manager().Data().lastLongDateString, "20240309080000");
    EXPECT_EQ(Manager().GetTotalLoginDays(), 1);
}

TEST_F(UserDataManagerTest, UnreadableDateReadsAsNeverAndTheNextStartBeginsAgain) {
    UserDataManager::UserData broken;
    broken.TotalLoginDays = 5;
    broken.ContinuousLoginDays = 3;
    broken.firstLongDateString = "yesterday";
    broken.lastLongDateString = "20241340000000";  // month 13
    PlayerPrefs::SaveEncryptedObject("UserData", broken);
    auto& m = Manager();
    EXPECT_EQ(m.Data().firstLongDateString, "20240310120000");
    EXPECT_TRUE(m.Login());
    EXPECT_EQ(m.GetTotalLoginDays(), 6);
    EXPECT_EQ(m.GetContinuousLoginDays(), 1);
}

TEST_F(UserDataManagerTest, AnUnreadableRecordIsKeptAsideBeforeTheNewOneIsSaved) {
    struct Case {
        const char* name;
        std::string stored;  // deciphered; empty: a value that does not decipher
        int totalGames;      // what the new record starts from
        const char* error;
    };
    const Case cases[] = {
        {"not deciphered", "", 0, "The preference UserData cannot be deciphered"},
        {"not an object", "[1, 2]", 0, "The preference UserData is not a JSON object"},
        {"a field of another type", R"({"TotalGames": 12, "TotalLoginDays": "five"})", 12,
         "The preference UserData holds a value of another type in TotalLoginDays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        const auto& cipher = PlayerPrefs::Cipher();
        const std::string raw = c.stored.empty() ? "not enciphered at all" : cipher.EncryptString(c.stored);
        engine::PreferenceStore::SetString(cipher.EncryptString("UserData"), raw);
        engine::LogCapture log;
        auto& m = Restart();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        EXPECT_EQ(m.GetTotalGames(), c.totalGames);
        EXPECT_EQ(engine::PreferenceStore::GetString(cipher.EncryptString("UserData.unreadable")), raw);
        EXPECT_NE(engine::PreferenceStore::GetString(cipher.EncryptString("UserData")), raw) << "a new record";
    }
}

TEST_F(UserDataManagerTest, PlayAndContinueCountsRefuseANegativeDeltaBeforeAnyChange) {
    auto& m = Manager();
    EXPECT_EQ(m.IncrementGamePlayCount(true, 1), 1);
    EXPECT_EQ(m.GetTotalClearedGames(), 1);
    EXPECT_EQ(m.IncrementGamePlayCount(false, 1), 2);
    EXPECT_EQ(m.GetTotalClearedGames(), 1);
    EXPECT_EQ(m.IncrementGamePlayCount(false, 0), 2);
    EXPECT_EQ(m.GetCurrentGames(), 2);
    try {
        m.IncrementGamePlayCount(true, -1);
        FAIL() << "a negative delta must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Must greater than 0");
    }
    EXPECT_THROW(m.IncrementContinueCount(-2), std::invalid_argument);
    m.IncrementContinueCount(3);
    auto& again = Restart();
    EXPECT_EQ(again.GetTotalGames(), 2);
    EXPECT_EQ(again.GetTotalContinues(), 3);
    EXPECT_EQ(again.GetCurrentGames(), 0);  // counted per process
}

TEST_F(UserDataManagerTest, ScoresAndExtensionValuesSendTheirEvents) {
    auto& m = Manager();
    auto recorder = Record();
    EXPECT_TRUE(m.RegisterScore(15, 0));
    EXPECT_FALSE(m.RegisterScore(15, 2));  // equal is no new best
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"post_score", "post_best_score", "post_score"}));
    EXPECT_EQ(recorder->received[0].values, (std::vector<Analytics::EventValue>{15, std::string("10~20"), 0}));
    EXPECT_EQ(m.GetTotalContinues(), 2);

    recorder->received.clear();
    EXPECT_EQ(m.GetTotalValue("Distance"), 0);
    EXPECT_TRUE(m.RegisterParameter("Distance", 5, BestIs::Least));
    EXPECT_FALSE(m.RegisterParameter("Distance", 7, BestIs::Least));
    EXPECT_EQ(m.GetBestValue("Distance"), 5);
    EXPECT_EQ(m.GetTotalValue("Distance"), 12);
    EXPECT_EQ(recorder->Names(),
              (std::vector<std::string>{"post_ext_distance", "post_ext_distance_best", "post_ext_distance"}));
    EXPECT_EQ(Restart().GetTotalValue("Distance"), 12);
}

TEST_F(UserDataManagerTest, ScoreGroupNames) {
    const std::vector<int32_t> groups = {10, 20, 30, 40, 50};
    EXPECT_EQ(UserDataManager::GetGroupName(groups, 5), "0~10");
    EXPECT_EQ(UserDataManager::GetGroupName(groups, 10), "0~10");
    EXPECT_EQ(UserDataManager::GetGroupName(groups, 11), "10~20");
    EXPECT_EQ(UserDataManager::GetGroupName(groups, 51), "50~");
    EXPECT_EQ(UserDataManager::GetGroupName({}, 7), "0~");
}

TEST_F(UserDataManagerTest, StoredRecordKeepsItsMemberOrder) {
    auto& m = Manager();
    m.IncrementInterstitialCount();
    auto text = PlayerPrefs::LoadEncryptedString("UserData", "");
    auto json = engine::ParseJson(text);
    ASSERT_TRUE(json);
    std::vector<std::string> members;
    for (auto& [key, value] : json->items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"TotalGames", "TotalClearedGames", "TotalLoginDays",
                                                 "ContinuousLoginDays", "firstLongDateString", "lastLongDateString",
                                                 "TotalSessions", "BestScore", "TotalScore", "TotalContinues",
                                                 "TotalInterstitials", "TotalRewards", "FirstInstallVersion",
                                                 "ExtensionValueKeys", "ExtensionValues", "VirtualCoins"}));
    EXPECT_EQ((*json)["TotalInterstitials"], 1);
}

TEST_F(UserDataManagerTest, FirstInstallVersionIsKeptAcrossUpdatesAndReportedAsAUserProperty) {
    engine::Platform::Values().applicationVersion = "1.0.0";
    Manager();
    engine::Platform::Values().applicationVersion = "1.2.0";
    auto& m = Restart();
    EXPECT_EQ(m.FirstInstallVersion(), "1.0.0");
    Analytics::AnalyticsServices::Instance().InitFirebaseAnalytics(true);
    StepFrame();
    StepFrame();
    auto properties = calls.Of("analytics", "SetUserProperty");
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0]["name"], "first_install_version");
    EXPECT_EQ(properties[0]["value"], "1.0.0");
}

TEST_F(UserDataManagerTest, ConversionValueTypeFollowsTheABTestFetch) {
    UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
               "remote_config": {"fetch_seconds": 0, "answer_thread": "main",
                                 "values": {"conversion_value_type": "revenue"}}})");
    auto& m = Manager();
    Analytics::AnalyticsServices::Instance().InitFirebaseAnalytics(true);
    RemoteConfig::RemoteConfigManager::Instance().FetchAsyncAndActivateForABTest(true);
    StepSeconds(0.5f);
    EXPECT_EQ(m.GetConversionValueType(), ConversionValueType::Revenue);
}

TEST_F(UserDataManagerTest, EmptyRemoteConversionValueTypeIsAnErrorAndKeepsTheType) {
    UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
               "remote_config": {"fetch_seconds": 0, "answer_thread": "main",
                                 "values": {"conversion_value_type": ""}}})");
    auto& m = Manager();
    engine::LogCapture log;
    Analytics::AnalyticsServices::Instance().InitFirebaseAnalytics(true);
    RemoteConfig::RemoteConfigManager::Instance().FetchAsyncAndActivateForABTest(true);
    StepSeconds(0.5f);
    EXPECT_EQ(m.GetConversionValueType(), ConversionValueType::None);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Please set \"conversion_value_type\" in the remote configuration. Until it is set, the "
                             "current type \"None\" is used."));
}

TEST_F(UserDataManagerTest, CoinsAreEarnedAndSpentWithTheirItemEvents) {
    auto& m = Manager();
    auto recorder = Record();
    auto& coin = m.GetVirtualCoin("default");
    int changes = 0;
    coin.OnChanged.AddListener([&] { ++changes; });
    m.EarnVirtualCoin(coin, 30);
    EXPECT_FALSE(m.SpendVirtualCoin(coin, 40));
    EXPECT_TRUE(m.SpendVirtualCoin(coin, 10));
    EXPECT_EQ(coin.current, 20);
    EXPECT_EQ(coin.accumulation, 30);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"virtualcoin_get", "virtualcoin_consume"}));
    EXPECT_EQ(recorder->received[1].values, (std::vector<Analytics::EventValue>{std::string("default"), -10}));
    EXPECT_EQ(Restart().GetVirtualCoin("default").current, 20);
}

TEST(ConversionValueTypeConverter, ReadsNamesInAnyCaseAndDefinedNumbers) {
    ConversionValueType type = ConversionValueType::None;
    EXPECT_TRUE(ConversionValueTypeConverter::Convert("revenue", type));
    EXPECT_EQ(type, ConversionValueType::Revenue);
    type = ConversionValueType::None;
    EXPECT_TRUE(ConversionValueTypeConverter::Convert("2", type));
    EXPECT_EQ(type, ConversionValueType::Revenue);
    engine::LogCapture log;
    EXPECT_FALSE(ConversionValueTypeConverter::Convert("5", type));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Cannot convert: \"5\" to ConversionValueType."));
    EXPECT_FALSE(ConversionValueTypeConverter::Convert("", type));
}

}  // namespace
}  // namespace Corvane::User

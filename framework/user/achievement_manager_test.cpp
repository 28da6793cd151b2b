#include "framework/user/achievement_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/log/log.h"
#include "engine/storage/preference_store.h"
#include "framework/storage/player_prefs.h"
#include "framework/user/achievement_assets.h"
#include "framework/user/achievement_system/achievement_manager.h"
#include "framework/user/achievement_wrapper.h"
#include "framework/user/user_data_manager.h"
#include "services/analytics/analytics_test_support.h"

namespace Corvane::User {
namespace {

using Analytics::EventValue;
using Analytics::testing::RecordingAdapter;
using engine::DateTime;
using engine::Json;
using engine::TimeSpan;
using IOUtility::PlayerPrefs;
using Type = Achievement::AchievementType;

class AchievementServiceTest : public Analytics::testing::AnalyticsTest {
  public:  // the cases' steps reach the records and the clock
    AchievementServiceTest() {
        UseSdk(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
                   "remote_config": {"fetch_seconds": 0, "answer_thread": "main"}})");
        Analytics::AnalyticsManager::Instance().AddAdapter(recorder);
    }

    // Authors the service's list, one asset per entry (name to its JSON), in a resources folder of the test's own.
    void Author(const std::vector<std::pair<std::string, std::string>>& assets) {
        namespace fs = std::filesystem;
        fs::create_directories(root + "/Settings");
        fs::create_directories(root + "/Achievements");
        Json list = Json::array();
        for (const auto& [name, json] : assets) {
            sdk::testing::WriteFile(root + "/Achievements/" + name + ".json", json);
            list.push_back("Achievements/" + name);
        }
        sdk::testing::WriteFile(root + "/Settings/AchievementManager.json", Json{{"achievements", list}}.dump());
    }

    // A new process over the stored preferences and the authored list: the service starts as start-up starts it.
    AchievementManager& Launch() {
        SettingsObjects::ResetAll();
        // The cipher and the records come from the shipped resources; only the achievements from the test's.
        PlayerPrefs::Cipher();
        UserDataManager::Instance();
        const std::string shipped = engine::Resources::Root();
        engine::Resources::SetRoot(root);
        auto& service = AchievementManager::Instance();
        engine::Resources::SetRoot(shipped);
        return service;
    }

    std::shared_ptr<AchievementBase> Asset(size_t index) {
        return AchievementManager::Instance().achievements.at(index);
    }
    std::vector<std::string> StoredKeys() {
        auto stored = PlayerPrefs::LoadEncryptedObject<AchievementManager::AchievementData>("AchievementDataKey");
        return stored ? stored->UnlockedAchievementKeys : std::vector<std::string>{"<none stored>"};
    }
    std::vector<EventValue> UnlockEvents() {
        std::vector<EventValue> ids;
        for (const auto& e : recorder->received) {
            if (e.name == "unlock_achievement")
                ids.push_back(e.values.at(0));
        }
        recorder->received.clear();
        return ids;
    }
    static std::string Threshold(Type type, int value, const char* paramName = "", int compare = 4) {
        return Json{{"kind", "Achievement"},
                    {"paramName", paramName},
                    {"value", value},
                    {"type", static_cast<int>(type)},
                    {"compare", compare}}
            .dump();
    }
    UserDataManager& Records() { return UserDataManager::Instance(); }

    std::string root = storage.Path() + "/resources";
    std::shared_ptr<RecordingAdapter> recorder = std::make_shared<RecordingAdapter>();
    engine::FakeClock clock{DateTime(2024, 3, 10, 12, 0, 0)};
};

TEST_F(AchievementServiceTest, EachMeasureUnlocksExactlyAtItsThreshold) {
    struct Case {
        Type type;
        const char* paramName;
        std::function<void(AchievementServiceTest&)> step;  // moves the measure up by one
    };
    const Case cases[] = {
        {Type::TotalGames, "", [](auto& t) { t.Records().IncrementGamePlayCount(false, 1); }},
        {Type::TotalLoginDays, "",
         [](auto& t) {
             t.clock.Advance(TimeSpan::FromDays(2));
             t.Records().Login();
         }},
        {Type::ContinuousLoginDays, "",
         [](auto& t) {
             t.clock.Advance(TimeSpan::FromDays(1));
             t.Records().Login();
         }},
        {Type::BestScore, "", [](auto& t) { t.Records().RegisterScore(t.Records().GetBestScore() + 1, 0); }},
        {Type::TotalScore, "", [](auto& t) { t.Records().RegisterScore(1, 0); }},
        {Type::TotalContinueTimes, "", [](auto& t) { t.Records().IncrementContinueCount(1); }},
        {Type::TotalExtensionParam, "coins",
         [](auto& t) { t.Records().RegisterParameter("coins", 1, BestIs::Highest); }},
        {Type::BestExtensionParam, "coins",
         [](auto& t) {
             t.Records().RegisterParameter("coins", t.Records().GetBestValue("coins") + 1, BestIs::Highest);
         }},
    };
    constexpr int kTarget = 3;
    for (const auto& c : cases) {
        const std::string name(Achievement::TypeName(c.type));
        PlayerPrefs::DeleteAll();
        Author({{"asset", Threshold(c.type, kTarget, c.paramName)}});
        Launch();
        recorder->received.clear();
        const std::string key = Asset(0)->GetKey(false);
        auto& asset = static_cast<Achievement&>(*Asset(0));
        for (int guard = 0; asset.CurrentValue() < kTarget - 1 && guard < kTarget; ++guard) {
            c.step(*this);
        }
        EXPECT_EQ(asset.CurrentValue(), kTarget - 1) << name;
        EXPECT_FALSE(Asset(0)->IsUnlocked()) << name;
        EXPECT_EQ(Asset(0)->GetRatioText(), "2/3") << name;
        c.step(*this);
        EXPECT_TRUE(Asset(0)->IsUnlocked()) << name;
        EXPECT_EQ(StoredKeys(), std::vector<std::string>{key}) << name;
        EXPECT_EQ(UnlockEvents(), std::vector<EventValue>{key}) << name;
    }
}

TEST_F(AchievementServiceTest, TenGamesUnlockOnceAndLaterChecksStillWriteThePreference) {
    Author({{"ten", Threshold(Type::TotalGames, 10)}});
    Launch();
    for (int i = 0; i < 9; ++i)
        Records().IncrementGamePlayCount(i % 2 == 0, 1);
    EXPECT_TRUE(UnlockEvents().empty());
    Records().IncrementGamePlayCount(true, 1);
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"TotalGames_GTE_10"});
    EXPECT_EQ(UnlockEvents(), std::vector<EventValue>{std::string("TotalGames_GTE_10")});

    PlayerPrefs::DeleteEncryptedKey("AchievementDataKey");
    Records().IncrementGamePlayCount(false, 1);
    EXPECT_TRUE(UnlockEvents().empty());
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"TotalGames_GTE_10"});
}

TEST_F(AchievementServiceTest, UnlockedAchievementsComeBackAfterARelaunchWithoutNewEvents) {
    Author({{"ten", Threshold(Type::TotalGames, 10)}, {"week", Threshold(Type::TotalLoginDays, 7)}});
    Launch();
    Records().IncrementGamePlayCount(false, 10);
    UnlockEvents();

    auto& relaunched = Launch();
    EXPECT_TRUE(Asset(0)->IsUnlocked());
    EXPECT_FALSE(Asset(1)->IsUnlocked());
    EXPECT_TRUE(relaunched.IsUnlocked(Asset(0).get()));
    EXPECT_TRUE(relaunched.IsUnlocked(nullptr));
    Records().IncrementGamePlayCount(false, 1);
    EXPECT_TRUE(UnlockEvents().empty());
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"TotalGames_GTE_10"});
}

TEST_F(AchievementServiceTest, StartUpUnlocksWhatTheStoredRecordsAlreadyMeetAndTellsTheListenersOfLaterChecks) {
    Author({{"ten", Threshold(Type::TotalGames, 10)}, {"five", Threshold(Type::TotalGames, 5)}});
    Launch();
    Records().IncrementGamePlayCount(false, 4);
    PlayerPrefs::DeleteEncryptedKey("AchievementDataKey");
    Author({{"ten", Threshold(Type::TotalGames, 10)},
            {"five", Threshold(Type::TotalGames, 5)},
            {"three", Threshold(Type::TotalGames, 3)}});
    UnlockEvents();

    auto& service = Launch();
    EXPECT_EQ(UnlockEvents(), std::vector<EventValue>{std::string("TotalGames_GTE_3")});
    std::vector<std::vector<std::string>> heard;
    service.OnAchievementUnlocked.AddListener([&](const AchievementManager::AchievementList& list) {
        heard.emplace_back();
        for (const auto& a : list)
            heard.back().push_back(a->GetKey(false));
    });
    Records().IncrementGamePlayCount(false, 6);
    Records().IncrementGamePlayCount(false, 1);
    EXPECT_EQ(heard, (std::vector<std::vector<std::string>>{{"TotalGames_GTE_10", "TotalGames_GTE_5"}, {}}));
}

TEST_F(AchievementServiceTest, AnExtensionAssetIgnoresOtherParameters) {
    Author({{"coins", Threshold(Type::TotalExtensionParam, 5, "coins")}});
    auto& service = Launch();
    Records().RegisterParameter("gems", 50, BestIs::Highest);
    EXPECT_FALSE(Asset(0)->IsUnlocked());
    EXPECT_EQ(Asset(0)->GetKey(false), "TotalExtensionParam_coins_GTE_5");
    EXPECT_TRUE(service.FindCompletedAchievements(Type::TotalExtensionParam, 50, "gems").empty());
    EXPECT_EQ(service.FindCompletedAchievements(Type::TotalExtensionParam, 5, "coins").size(), 1u);
}

TEST_F(AchievementServiceTest, AStoredKeyKeepsItsAssetDoneAfterTheMeasureFallsAndAKeyWithoutAnAssetStays) {
    PlayerPrefs::SaveEncryptedObject("AchievementDataKey",
                                     AchievementManager::AchievementData{{"TotalGames_GTE_10", "Removed_GTE_1"}});
    Author({{"ten", Threshold(Type::TotalGames, 10)}, {"twenty", Threshold(Type::TotalGames, 20)}});
    auto& service = Launch();
    EXPECT_TRUE(Asset(0)->IsUnlocked());
    EXPECT_FLOAT_EQ(Asset(0)->GetRatio(), 1.0f);  // no game has been played in this record
    EXPECT_FLOAT_EQ(Asset(1)->GetRatio(), 0.0f);
    service.CheckAllAchievements();
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"TotalGames_GTE_10", "Removed_GTE_1"}));
}

TEST_F(AchievementServiceTest, AnUnreadableStoredListIsReportedKeptAsideAndReplacedByTheNextCheck) {
    struct Case {
        const char* what;
        std::function<void()> store;
    };
    const auto& cipher = PlayerPrefs::Cipher();
    const Case cases[] = {
        {"not JSON", [] { PlayerPrefs::SaveEncryptedString("AchievementDataKey", "{\"Unlocked"); }},
        {"keys that are not texts",
         [] { PlayerPrefs::SaveEncryptedString("AchievementDataKey", R"({"UnlockedAchievementKeys":[1,2]})"); }},
        {"not enciphered",
         [&] { engine::PreferenceStore::SetString(cipher.EncryptString("AchievementDataKey"), "plain text"); }},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        c.store();
        const std::string stored = engine::PreferenceStore::GetString(cipher.EncryptString("AchievementDataKey"));
        Author({{"ten", Threshold(Type::TotalGames, 10)}});
        engine::LogCapture log;
        Launch();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "The unlocked achievements (AchievementDataKey) cannot be "
                                 "read; they are kept as AchievementDataKey.unreadable"))
            << c.what;
        EXPECT_FALSE(Asset(0)->IsUnlocked()) << c.what;
        EXPECT_EQ(StoredKeys(), std::vector<std::string>{}) << c.what;
        EXPECT_EQ(engine::PreferenceStore::GetString(cipher.EncryptString("AchievementDataKey.unreadable")), stored)
            << c.what;
    }
}

TEST_F(AchievementServiceTest, AWrapperFollowsItsCodeDrivenAchievementAtOnce) {
    Author({{"wrapper", R"({"kind": "AchievementWrapper"})"}});
    auto& service = Launch();
    auto* wrapper = dynamic_cast<AchievementWrapper*>(Asset(0).get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_FALSE(wrapper->IsUnlocked());
    auto registry = AchievementSystem::AchievementManager::Get("__Default");
    wrapper->NewAchievement = registry.MakeNewAchievement(
        "champion", "Win once", [] { return true; }, "Default");
    EXPECT_EQ(wrapper->GetKey(false), "champion");
    EXPECT_EQ(wrapper->GetDescription(), "Win once");
    wrapper->NewAchievement->TryAchieving();
    EXPECT_TRUE(wrapper->IsUnlocked());
    EXPECT_FALSE(service.IsUnlocked(wrapper));  // the service stores no key for it
}

TEST_F(AchievementServiceTest, ACoinItemIsBoughtOnlyWithEnoughCoins) {
    Author({{"hat", R"({"kind": "PayCoinAchievement", "paramName": "gold", "value": 30, "itemName": "hat"})"}});
    auto& service = Launch();
    auto& gold = Records().GetVirtualCoin("gold");
    Records().EarnVirtualCoin(gold, 45);
    EXPECT_EQ(Asset(0)->GetRatioText(), "45/30");
    EXPECT_FALSE(service.TryPurchaseAchievement("cap"));
    EXPECT_TRUE(service.TryPurchaseAchievement("hat"));
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"ShopItem_hat_gold_30"});
    EXPECT_EQ(UnlockEvents(), std::vector<EventValue>{std::string("ShopItem_hat_gold_30")});
    EXPECT_EQ(Records().GetVirtualCoin("gold").current, 15);
    EXPECT_FLOAT_EQ(Asset(0)->GetRatio(), 1.0f);
    EXPECT_FALSE(service.TryPurchaseAchievement(dynamic_cast<PayCoinAchievement*>(Asset(0).get())));
}

TEST_F(AchievementServiceTest, TheShippedListLoadsEveryAssetWithTheTextOfItsMeasure) {
    SettingsObjects::ResetAll();
    auto& shipped = AchievementManager::Instance();
    std::vector<std::string> texts;
    for (const auto& a : shipped.achievements)
        texts.push_back(a->GetKey(false) + ": " + a->GetDescription());
    EXPECT_EQ(texts, (std::vector<std::string>{"TotalGames_GTE_10: Play 10 times", "TotalGames_GTE_100: Play 100 times",
                                               "TotalLoginDays_GTE_7: Play 7 days in total",
                                               "ContinuousLoginDays_GTE_3: Play 3 consecutive days"}));
}

TEST(AchievementAsset, EqualityAndHashFollowTypeComparisonAndTarget) {
    const Achievement a(Type::TotalGames, Calculator::CompareOperation::GreaterThanOrEqualTo, 10);
    const Achievement same(Type::TotalGames, Calculator::CompareOperation::GreaterThanOrEqualTo, 10, "ignored");
    const Achievement other(Type::TotalGames, Calculator::CompareOperation::Greater, 10);
    EXPECT_EQ(a, same);
    EXPECT_EQ(std::hash<Achievement>()(a), std::hash<Achievement>()(same));
    EXPECT_FALSE(a == other);
    EXPECT_TRUE(AchievementAssets::FromJson(Json::parse(R"({"kind": "Trophy"})")) == nullptr);
}

}  // namespace
}  // namespace Corvane::User

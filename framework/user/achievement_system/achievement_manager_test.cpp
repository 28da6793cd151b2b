/*
 * Runs the achievement manager against file-backed stores and a recording analytics adapter,
 * checking both what is stored and what is sent. Conditions are lambdas over constants or local
 * variables, so each test decides when an achievement can unlock. Where a test must tell saved
 * state from state in memory, it calls Relaunch and makes a new manager, which then has nothing
 * but the stored entries to go by.
 */
#include "framework/user/achievement_system/achievement_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/log.h"
#include "framework/storage/key_value_store_repository.h"
#include "framework/storage/object_storage.h"
#include "services/analytics/analytics_test_support.h"

namespace Corvane::User::AchievementSystem {
namespace {

using Analytics::EventValue;
using Analytics::testing::RecordingAdapter;
using Storages::KeyValueStore;

class AchievementRegistryTest : public Analytics::testing::AnalyticsTest {
  protected:
    AchievementRegistryTest() { Analytics::AnalyticsManager::Instance().AddAdapter(recorder); }

    static KeyValueStore& DefaultStore() {
        return KeyValueStore::Get(AchievementManager::StoreName(AchievementManager::defaultKvsKey));
    }
    // A new launch: the stores are read again from their files.
    static void Relaunch() { Storages::KeyValueStoreRepository::ResetForTests(); }
    // Gives a new manager with an empty list at each call; what carries over between calls is the
    // store.
    static AchievementManager Manager() { return AchievementManager::Get(AchievementManager::defaultKvsKey); }

    // Its initializer runs before the constructor body, so AddAdapter already gets a live
    // recorder.
    std::shared_ptr<RecordingAdapter> recorder = std::make_shared<RecordingAdapter>();
};

TEST_F(AchievementRegistryTest, AnAchievementUnlocksOnceStoresItselfBeforeItsOwnerHearsAndSendsOneEvent) {
    auto manager = Manager();
    bool ready = false;
    auto champion = manager.MakeNewAchievement(
        "champion", "Win a match", [&] { return ready; }, "Default");
    std::vector<std::string> heard;
    // Added after MakeNewAchievement registered the saving listener, so it runs second and should
    // find the entry in place.
    champion->AddListenerOnAchieved([&](Achievement& a) {
        heard.push_back(a.Key() + (DefaultStore().HasKey("Default_champion") ? " stored" : " not stored"));
    });

    EXPECT_FALSE(champion->TryAchieving());
    EXPECT_FALSE(DefaultStore().HasKey("Default_champion"));
    ready = true;
    EXPECT_TRUE(champion->TryAchieving());
    // The condition still holds here, so it is the flag that turns the second try down.
    EXPECT_FALSE(champion->TryAchieving());

    EXPECT_TRUE(champion->IsAchieved());
    EXPECT_EQ(heard, (std::vector<std::string>{"champion stored"}));
    EXPECT_EQ(DefaultStore().Get<std::string>("Default_champion"), R"({"isAchieved":true})");
    ASSERT_EQ(recorder->Names(), (std::vector<std::string>{"unlock_achievement"}));
    // The event carries the group first and then the event id, which repeats the group as a
    // prefix.
    EXPECT_EQ(recorder->received[0].values,
              (std::vector<EventValue>{std::string("Default"), std::string("Default_champion")}));
}

TEST_F(AchievementRegistryTest, AnAchievementOfAnEarlierLaunchComesBackAchievedWithTheCurrentTexts) {
    // The manager is a temporary, and the returned pointer keeps the achievement alive until the
    // statement ends.
    Manager()
        .MakeNewAchievement(
            "champion", "old text", [] { return true; }, "Default")
        ->TryAchieving();
    Relaunch();
    // Drops the first launch's event, so that the emptiness check at the end speaks for the second
    // launch alone.
    recorder->received.clear();

    // The condition holds again, so a false from TryAchieving can only come from the restored
    // flag.
    auto champion = Manager().MakeNewAchievement(
        "champion", "Win a match", [] { return true; }, "Default");
    bool heard = false;
    champion->AddListenerOnAchieved([&](Achievement&) { heard = true; });
    EXPECT_TRUE(champion->IsAchieved());
    EXPECT_EQ(champion->Description(), "Win a match");
    EXPECT_FALSE(champion->TryAchieving());
    EXPECT_FALSE(heard);
    EXPECT_TRUE(recorder->received.empty());
}

TEST_F(AchievementRegistryTest, WithoutAGroupTheEntryKeyStartsWithAnUnderscoreAndTheEventIdIsTheKey) {
    Manager()
        .MakeNewAchievement(
            "solo", "", [] { return true; }, "")
        ->TryAchieving();
    // EntryKey puts the underscore in regardless, "" + "_" + "solo", while EventId leaves it out
    // for an empty group.
    EXPECT_TRUE(DefaultStore().HasKey("_solo"));
    ASSERT_EQ(recorder->received.size(), 1u);
    EXPECT_EQ(recorder->received[0].values, (std::vector<EventValue>{std::string(), std::string("solo")}));
}

TEST_F(AchievementRegistryTest, CheckingAllWritesTheStoreFileOnceAfterEveryListenerRan) {
    auto manager = Manager();
    const std::string file = Storages::ObjectStorage::Default().FilePath(DefaultStore().Name());
    // Whether the file exists tells when the store saved: it must still be absent while each
    // listener runs, although the entry has been set in the store by then.
    std::vector<bool> fileWhileHeard;
    for (const char* key : {"a", "b", "c"}) {
        manager
            .MakeNewAchievement(
                key, "", [] { return true; }, "Default")
            ->AddListenerOnAchieved([&](Achievement&) { fileWhileHeard.push_back(std::filesystem::exists(file)); });
    }
    auto never = manager.MakeNewAchievement(
        "never", "", [] { return false; }, "Default");

    manager.CheckAllAchievement();

    EXPECT_EQ(fileWhileHeard, (std::vector<bool>{false, false, false}));
    // After the batch the store is back to saving by itself and has nothing left to write.
    EXPECT_TRUE(DefaultStore().AutoSave());
    EXPECT_FALSE(DefaultStore().IsDirty());
    EXPECT_EQ(recorder->Names().size(), 3u);
    // With never excepted, a, b and c are all achieved, which gives true. With a excepted, never
    // is still open, which gives false.
    EXPECT_TRUE(manager.IsAchievedAllExceptFor(*never));
    EXPECT_FALSE(manager.IsAchievedAllExceptFor(*manager.Achievements()[0]));
    // Reading the file again shows that the one write held all three entries and none for never.
    Relaunch();
    EXPECT_EQ(DefaultStore().Keys(), (std::vector<std::string>{"Default_a", "Default_b", "Default_c"}));
}

TEST_F(AchievementRegistryTest, ManagersOfOneKeyShareTheStoreButNotTheirLists) {
    auto first = Manager();
    first
        .MakeNewAchievement(
            "champion", "", [] { return true; }, "Default")
        ->TryAchieving();
    auto second = Manager();
    // This condition is false, so the flag can only come from the entry that the first manager's
    // achievement stored.
    EXPECT_TRUE(second
                    .MakeNewAchievement(
                        "champion", "", [] { return false; }, "Default")
                    ->IsAchieved());
    EXPECT_EQ(first.Achievements().size(), 1u);
    EXPECT_EQ(second.Achievements().size(), 1u);
    EXPECT_NE(first.Achievements()[0], second.Achievements()[0]);
    // The same group and key under another manager key lie in another store, so no entry is found.
    EXPECT_FALSE(AchievementManager(KeyValueStore::Get("__CorvCommonAchievement.other"))
                     .MakeNewAchievement(
                         "champion", "", [] { return false; }, "Default")
                     ->IsAchieved());
}

TEST_F(AchievementRegistryTest, ADroppedManagerStillStoresWhatItsAchievementsAchieve) {
    std::shared_ptr<Achievement> kept;
    {
        // The manager ends with this block, while kept holds the achievement and its saving
        // listener still points to the store.
        auto manager = Manager();
        kept = manager.MakeNewAchievement(
            "champion", "", [] { return true; }, "Default");
    }
    EXPECT_TRUE(kept->TryAchieving());
    EXPECT_TRUE(DefaultStore().HasKey("Default_champion"));
}

TEST_F(AchievementRegistryTest, ResetForgetsTheStoredStatesButNotTheFlagsInMemory) {
    auto manager = Manager();
    auto champion = manager.MakeNewAchievement(
        "champion", "", [] { return true; }, "Default");
    champion->TryAchieving();
    AchievementManager::ResetAllAchievement(AchievementManager::defaultKvsKey);
    EXPECT_TRUE(champion->IsAchieved());
    // Reading the files again shows that the removal was saved and did not just happen in memory.
    Relaunch();
    EXPECT_FALSE(Manager()
                     .MakeNewAchievement(
                         "champion", "", [] { return false; }, "Default")
                     ->IsAchieved());
}

TEST_F(AchievementRegistryTest, AnUnreadableEntryIsReportedCountsAsNotAchievedAndStaysStoredUntilAchievedAgain) {
    // Three unreadable entries: text that is not JSON, an array instead of an object, and an
    // object whose flag is a string. Each round overwrites the sound entry that the round before
    // left behind.
    for (const char* stored : {"not json", R"(["isAchieved"])", R"({"isAchieved":"yes"})"}) {
        DefaultStore().Set("Default_champion", std::string(stored));
        // Must exist before MakeNewAchievement, because the error is logged while that call reads
        // the entry.
        engine::LogCapture log;
        auto manager = Manager();
        auto champion = manager.MakeNewAchievement(
            "champion", "", [] { return true; }, "Default");
        EXPECT_FALSE(champion->IsAchieved()) << stored;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The stored achievement Default_champion")) << stored;
        // Reading neither repairs nor removes the entry; the achieving below replaces it.
        EXPECT_EQ(DefaultStore().Get<std::string>("Default_champion"), stored);
        EXPECT_TRUE(champion->TryAchieving()) << stored;
        EXPECT_EQ(DefaultStore().Get<std::string>("Default_champion"), R"({"isAchieved":true})");
    }
}

TEST_F(AchievementRegistryTest, ProgressComesFromTheOwnersFunctions) {
    int wins = 3;
    auto row = Manager().MakeNewAchievement(
        "wins", "", [&] { return wins >= 10; }, "Default");
    // No function is registered yet, so the ratio is 0 in spite of three wins.
    EXPECT_EQ(row->Ratio(), 0.0f);
    row->RegisterRatioFunc([&] { return wins / 10.0f; }).RegisterRatioTextFunc([&] {
        return std::to_string(wins) + "/10";
    });
    // The functions hold wins by reference and run at each call, so 5 wins give 5 / 10.0 = 0.5 and
    // "5/10" without registering again.
    wins = 5;
    EXPECT_FLOAT_EQ(row->Ratio(), 0.5f);
    EXPECT_EQ(row->RatioText(), "5/10");
}

}  // namespace
}  // namespace Corvane::User::AchievementSystem

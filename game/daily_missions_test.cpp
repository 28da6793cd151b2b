#include "game/daily_missions.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "framework/core/settings_object.h"
#include "framework/storage/test_storage.h"
#include "game/game_scene.h"
#include "match/flow/state_manager.h"
#include "progression/missions/mission_manager.h"

namespace {

// The real scene, started as the program starts it.
class DailyMissionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StateManager::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
        LoadGameScene(scene);
    }
    void TearDown() override {
        StateManager::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
    }

    Corvane::Storages::TestStorage storage;
    engine::Scene scene;
    engine::Loop loop{scene};
};

TEST_F(DailyMissionsTest, TheSceneStartsWithThreeMissionsFromListsLongEnoughForEverySlot) {
    loop.Frame(1.0f / 60);
    MissionManager& missions = MissionManager::Instance();
    EXPECT_TRUE(missions.isInit);
    // The draw must always find a pool mission that none of the three slots holds.
    EXPECT_GE(missions._missionObjectList.size(), 4u);
    EXPECT_GE(missions._missionObjectDay1.size(), 3u);
    EXPECT_GE(missions._missionObjectDay2.size(), 4u);
    EXPECT_GE(missions._missionObjectDay3.size(), 3u);
    for (int i = 0; i < MissionManager::SlotCount; ++i) {
        const Mission* slot = missions.MissionList()[static_cast<size_t>(i)].Get();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->missionObject, missions._missionObjectDay1[static_cast<size_t>(i)]);
        EXPECT_FALSE(slot->GetDescription().empty());
        EXPECT_EQ(slot->GetDescription().find('{'), std::string::npos) << slot->GetDescription();
    }
}

}  // namespace

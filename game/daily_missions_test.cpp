#include "game/daily_missions.h"

#include <gtest/gtest.h>

#include "game/testing/game_scene_fixture.h"
#include "match/flow/state_manager.h"
#include "progression/missions/mission_manager.h"

namespace {

// The real scene, started as the program starts it.
using DailyMissionsTest = GameSceneFixture;

TEST_F(DailyMissionsTest, TheSceneStartsWithThreeMissionsFromListsLongEnoughForEverySlot) {
    RunFrames(1);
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

/*
 * Checks the stage choice as a pure function, with a table of play counts over six stages and no
 * scene.
 */
#include "match/arena/field_manager.h"

#include <gtest/gtest.h>

#include "engine/random/random.h"

namespace {

struct StageChoiceCase {
    int playCount;
    bool newModes;
    int expected;  // -1: drawn among the normal stages 0 to 3
};

TEST(FieldManagerTest, TheStageFollowsThePlayCountAndTheLaterStagesWaitForTheNewModes) {
    constexpr int kStages = 6;
    // Without the new modes 9 wraps to 3, while 4 and 5 lie past the normal stages and are drawn.
    // With them 2 becomes 5, and 7, past the first plays, wraps to 1.
    const StageChoiceCase cases[] = {
        {0, false, 0}, {2, false, 2}, {3, false, 3}, {9, false, 3}, {6, false, 0}, {4, false, -1}, {5, false, -1},
        {0, true, 3},  {1, true, 4},  {2, true, 5},  {3, true, 3},  {7, true, 1},  {10, true, 4},
    };
    for (const auto& c : cases) {
        // Fixed outcomes must hold for every seed, and drawn ones must stay in range.
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            engine::Random::InitState(seed);
            const int index = FieldManager::StageIndexFor(c.playCount, kStages, c.newModes);
            if (c.expected >= 0) {
                EXPECT_EQ(index, c.expected) << "play count " << c.playCount << ", new modes " << c.newModes;
            } else {
                EXPECT_GE(index, 0);
                EXPECT_LE(index, FieldManager::LastNormalStage) << "play count " << c.playCount;
            }
        }
    }
}

}  // namespace

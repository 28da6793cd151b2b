/*
 * Checks the mapping from force to feedback at zero, on each threshold and just above it.
 */
#include "match/rules/player_state_controller.h"

#include <gtest/gtest.h>

namespace {

using Type = PlayerStateController::VibrationType;

TEST(PlayerStateControllerTest, ABlowFeelsHeavierOnlyAboveEachThreshold) {
    struct Case {
        float force;
        Type feedback;
    } cases[] = {
        {0, Type::ImpactLight},        {1500, Type::ImpactLight},  {1500.5f, Type::ImpactMedium},
        {3000, Type::ImpactMedium},    {3000.5f, Type::ImpactHeavy},
    };
    // The factors 0.6 and 0.8 keep the length equal to the case's force: 1500 becomes (0, 900,
    // -1200).
    for (const Case& c : cases) {
        // The force's length counts, whichever way it points.
        EXPECT_EQ(PlayerStateController::ImpactFor({0, c.force * 0.6f, -c.force * 0.8f}), c.feedback) << c.force;
    }
}

}  // namespace

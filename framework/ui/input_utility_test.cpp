#include "framework/ui/input_utility.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_test_support.h"

namespace {

using Corvane::UI::InputUtility;

TEST(InputUtilityTest, MakesOneDispatcherAndSetsTheDragThresholdOnlyWhenGiven) {
    engine::testing::UiWorld world;
    InputUtility::CreateEventSystem(-1);
    engine::EventSystem* made = engine::EventSystem::current();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "EventSystem");
    EXPECT_NE(made->GetComponent<engine::StandaloneInputModule>(), nullptr);
    EXPECT_EQ(made->pixelDragThreshold, 10);

    InputUtility::CreateEventSystem(24);
    EXPECT_EQ(engine::EventSystem::current(), made);
    EXPECT_EQ(made->pixelDragThreshold, 24);
    EXPECT_EQ(world.scene.FindObjectsOfType<engine::EventSystem>().size(), 1u);
}

}  // namespace

#include "screens/widgets/notification_icon_mover.h"

#include <gtest/gtest.h>

#include "screens/widgets/widget_test_support.h"

namespace {

using widgets_testing::WidgetWorld;

constexpr float kFrame = 1.0f / 60;

class NotificationIconMoverTest : public ::testing::Test {
  protected:
    float Scale() const { return badge.transform().localScale().x; }
    void Run(float seconds) { world.ui.loop.RunSeconds(seconds, kFrame); }

    WidgetWorld world;
    engine::Image& icon = engine::testing::UiWorld::MakeImage("Badge", world.canvas.transform(), {40, 40});
    NotificationIconMover& badge = icon.gameObject().AddComponent<NotificationIconMover>();
};

TEST_F(NotificationIconMoverTest, APulseSwellsBouncesBackAndRestsOnceEvery3Point6Seconds) {
    Run(0.3f);
    EXPECT_NEAR(Scale(), 1.3f, 0.02f);  // out-quad, half way
    Run(0.3f);
    EXPECT_NEAR(Scale(), 1.4f, 0.01f);
    Run(1.0f);
    EXPECT_NEAR(Scale(), 1.0f, 0.01f);
    Run(1.7f);  // 3.3 s: still resting
    EXPECT_NEAR(Scale(), 1.0f, 0.01f);
    Run(0.6f);  // 3.9 s: the next swell, 0.3 s in
    EXPECT_NEAR(Scale(), 1.3f, 0.03f);
}

TEST_F(NotificationIconMoverTest, ShowingTheBadgeAgainMidPulseRestartsThePulseFromItsOwnSize) {
    Run(0.3f);
    icon.gameObject().SetActive(false);
    icon.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(badge.IsPulsing());
    Run(0.3f);
    EXPECT_NEAR(Scale(), 1.3f, 0.02f);
    Run(0.3f);
    EXPECT_NEAR(Scale(), 1.4f, 0.01f);
}

TEST_F(NotificationIconMoverTest, SwitchingTheAnimationOffStopsThePulseAtTheBadgesSize) {
    Run(0.3f);
    badge.EnabledAnimation(false);
    EXPECT_FALSE(badge.IsPulsing());
    Run(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    badge.EnabledAnimation(true);
    Run(0.6f);
    EXPECT_NEAR(Scale(), 1.4f, 0.01f);
}

}  // namespace

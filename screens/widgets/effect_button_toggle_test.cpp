#include "screens/widgets/effect_button_toggle.h"

#include <gtest/gtest.h>

#include "screens/widgets/widget_test_support.h"

namespace {

using widgets_testing::WidgetWorld;

TEST(EffectButtonToggleTest, BoundToASwitchThatIsOnItStartsOnAndEachClickFlipsSwitchAndDesignTogether) {
    WidgetWorld world;
    EffectButtonToggle& toggle = world.MakeToggle("Vibration", {0, 0});
    engine::rx::ReactiveProperty<bool> vibration{true};
    toggle.Init(vibration);
    EXPECT_TRUE(WidgetWorld::ShowsOn(toggle));
    world.ui.Frame();

    world.Tap(*toggle.Base->rectTransform());
    EXPECT_FALSE(vibration.Value());
    EXPECT_TRUE(WidgetWorld::ShowsOff(toggle));

    world.Tap(*toggle.Base->rectTransform());
    EXPECT_TRUE(vibration.Value());
    EXPECT_TRUE(WidgetWorld::ShowsOn(toggle));
}

TEST(EffectButtonToggleTest, WithTheDesignChangeOffTheSwitchFlipsButTheLookStaysAsAuthored) {
    WidgetWorld world;
    EffectButtonToggle& toggle = world.MakeToggle("Sound", {0, 0});
    toggle.enableChangeDesign = false;
    engine::rx::ReactiveProperty<bool> sound{false};
    toggle.Init(sound);
    world.ui.Frame();
    world.Tap(*toggle.Base->rectTransform());
    EXPECT_TRUE(sound.Value());
    EXPECT_TRUE(toggle.ContentsOfOn->activeSelf());
    EXPECT_TRUE(toggle.ContentsOfOff->activeSelf());
}

}  // namespace

#include "screens/widgets/effect_button.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "screens/widgets/widget_test_support.h"

namespace {

using engine::Input;
using widgets_testing::WidgetWorld;

class EffectButtonTest : public ::testing::Test {
  protected:
    float CapHeight() const { return button.Cap->transform().localPosition().y; }

    WidgetWorld world;
    EffectButton& button = world.MakeButton("Start", {0, -200});
    int clicks = 0;
    engine::Vector2 centre{0};

    void SetUp() override {
        button.onClick.AddListener([this] { ++clicks; });
        world.ui.Frame();  // the canvas places the button
        centre = WidgetWorld::ScreenPoint(*button.Base->rectTransform());
    }
};

TEST_F(EffectButtonTest, APressSinksTheCapAndPlaysTheTapSoundAndSlidingOffSpringsItBackWithoutAClick) {
    Input::FeedPointerDown(centre);
    world.ui.Frame();
    EXPECT_FLOAT_EQ(CapHeight(), 10);
    EXPECT_EQ(world.audio.PlayCount("Button_Tap"), 1);

    Input::FeedPointerMove(centre + engine::Vector2(0, 300));
    world.ui.Frame();
    EXPECT_FLOAT_EQ(CapHeight(), 50);

    Input::FeedPointerUp(centre + engine::Vector2(0, 300));
    world.ui.Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(CapHeight(), 50);
    EXPECT_EQ(world.audio.PlayCount("Button_Tap"), 1);
}

TEST_F(EffectButtonTest, ATapClicksOnceAndLeavesTheCapAtRest) {
    world.ui.Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(CapHeight(), 50);
    EXPECT_EQ(world.audio.PlayCount("Button_Tap"), 1);
}

TEST_F(EffectButtonTest, TheAuthoredDepthsAreTheRestingAndPressedHeights) {
    EffectButton& deep = world.MakeButton("Deep", {0, 200});
    deep.Depth = 30;
    deep.PushDepth = 4;
    world.ui.Frame();
    const engine::Vector2 at = WidgetWorld::ScreenPoint(*deep.Base->rectTransform());
    Input::FeedPointerDown(at);
    world.ui.Frame();
    EXPECT_FLOAT_EQ(deep.Cap->transform().localPosition().y, 4);
    Input::FeedPointerUp(at);
    world.ui.Frame();
    EXPECT_FLOAT_EQ(deep.Cap->transform().localPosition().y, 30);
}

TEST_F(EffectButtonTest, OneColourGivesTheCapItAndTheBaseADarkerShade) {
    button.SetColor(engine::Color(1, 0.5f, 0.3f, 1));
    EXPECT_EQ(button.Cap->color(), engine::Color(1, 0.5f, 0.3f, 1));
    EXPECT_EQ(button.Base->color(), engine::Color(0.8f, 0.3f, 0.23f, 0.93f));

    // The colour swatch is the cap's second child.
    engine::testing::UiWorld::MakeImage("Icon", button.Cap->transform(), {20, 20});
    engine::Image& swatch = engine::testing::UiWorld::MakeImage("Swatch", button.Cap->transform(), {20, 20});
    button.SetColorNew(engine::Color::Red());
    EXPECT_EQ(swatch.color(), engine::Color::Red());
    EXPECT_EQ(button.CapRectTransform(), button.Cap->rectTransform());
}

}  // namespace

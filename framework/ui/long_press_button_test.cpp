#include "framework/ui/long_press_button.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui_test_support.h"

namespace {

using Corvane::UI::LongPressButton;
using engine::Input;
using engine::testing::UiWorld;

constexpr float kFrame = 0.1f;

class LongPressButtonTest : public ::testing::Test {
  protected:
    LongPressButtonTest() {
        auto& image = UiWorld::MakeImage("Hold", world.MakeCanvas("Canvas").transform(), {100, 100});
        auto& button = image.gameObject().AddComponent<LongPressButton>();
        button.onLongPress.AddListener([this] { ++fired; });
        world.MakeEventSystem();
        world.Frame();
    }
    // Holds the pointer on the button for about the given seconds, then releases it.
    void Hold(float seconds) {
        Input::FeedPointerDown(centre);
        world.loop.Frame(kFrame);  // the press
        world.loop.RunSeconds(seconds - kFrame, kFrame);
        Input::FeedPointerUp(centre);
        world.loop.Frame(kFrame);
    }

    UiWorld world;
    const engine::Vector2 centre{270, 480};
    int fired = 0;
};

TEST_F(LongPressButtonTest, ReleasedBeforeASecondNothingFires) {
    Hold(0.9f);
    EXPECT_EQ(fired, 0);
}

TEST_F(LongPressButtonTest, HeldForASecondItFiresOnceHoweverLongItIsHeld) {
    Hold(1.0f);
    EXPECT_EQ(fired, 1);
    Hold(3.0f);
    EXPECT_EQ(fired, 2);
}

}  // namespace

#include "screens/widgets/button_tab_controller.h"

#include <gtest/gtest.h>

#include "screens/widgets/widget_test_support.h"

namespace {

using widgets_testing::WidgetWorld;

// Three tabs side by side, as the settings screen's match-length row.
class ButtonTabControllerTest : public ::testing::Test {
  protected:
    ButtonTabControllerTest() {
        for (int k = 0; k < 3; ++k) {
            tabs[k] = &world.MakeToggle("Tab" + std::to_string(k), {-150.0f + 150.0f * k, 0});
            row.buttons.emplace_back(tabs[k]);
        }
    }

    WidgetWorld world;
    ButtonTabController& row = engine::GameObject::Create("Tabs").AddComponent<ButtonTabController>();
    EffectButtonToggle* tabs[3] = {};
};

TEST_F(ButtonTabControllerTest, TheTabOfTheSettingStartsOnAndAClickMovesTheSettingAndTheSelection) {
    engine::rx::ReactiveProperty<int> seconds{22};
    row.Init(seconds, std::vector<int>{10, 22, 40});
    EXPECT_TRUE(WidgetWorld::ShowsOff(*tabs[0]));
    EXPECT_TRUE(WidgetWorld::ShowsOn(*tabs[1]));
    EXPECT_TRUE(WidgetWorld::ShowsOff(*tabs[2]));
    world.ui.Frame();

    world.Tap(*tabs[2]->Base->rectTransform());
    EXPECT_EQ(seconds.Value(), 40);
    EXPECT_TRUE(WidgetWorld::ShowsOff(*tabs[0]));
    EXPECT_TRUE(WidgetWorld::ShowsOff(*tabs[1]));
    EXPECT_TRUE(WidgetWorld::ShowsOn(*tabs[2]));

    row.UpdateValue(10);
    EXPECT_TRUE(WidgetWorld::ShowsOn(*tabs[0]));
    EXPECT_TRUE(WidgetWorld::ShowsOff(*tabs[2]));
}

TEST_F(ButtonTabControllerTest, ASettingThatMatchesNoTabLeavesTheAuthoredDesignUntilATabIsClicked) {
    engine::rx::ReactiveProperty<int> seconds{5};
    row.Init(seconds, std::vector<int>{10, 22, 40});
    for (EffectButtonToggle* tab : tabs) {
        EXPECT_TRUE(tab->ContentsOfOn->activeSelf());
        EXPECT_TRUE(tab->ContentsOfOff->activeSelf());
        EXPECT_EQ(tab->Cap->color(), engine::Color::White());
    }
    world.ui.Frame();
    world.Tap(*tabs[0]->Base->rectTransform());
    EXPECT_EQ(seconds.Value(), 10);
    EXPECT_TRUE(WidgetWorld::ShowsOn(*tabs[0]));
    EXPECT_TRUE(WidgetWorld::ShowsOff(*tabs[1]));
}

TEST_F(ButtonTabControllerTest, WithoutValuesEachTabStandsForItsPosition) {
    engine::rx::ReactiveProperty<int> language{2};
    row.Init(language);
    EXPECT_TRUE(WidgetWorld::ShowsOn(*tabs[2]));
    world.ui.Frame();
    world.Tap(*tabs[1]->Base->rectTransform());
    EXPECT_EQ(language.Value(), 1);
    EXPECT_TRUE(WidgetWorld::ShowsOn(*tabs[1]));
}

}  // namespace

#include "framework/ui/panel.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_test_support.h"

namespace {

using Corvane::UI::Panel;
using engine::testing::UiWorld;

TEST(PanelTest, AnInvisiblePanelDrawsNothingButTakesTheHitsOverWhatLiesBehind) {
    UiWorld world;
    auto& canvas = world.MakeCanvas("Canvas");
    world.MakeEventSystem();
    auto behind = world.MakeButton("Behind", canvas.transform(), {200, 200});
    auto& panel = UiWorld::Element("Catcher", canvas.transform(), {0, 0});
    panel.Stretch();
    auto& catcher = panel.gameObject().AddComponent<Panel>();
    world.Tap({270, 480});
    EXPECT_EQ(*behind.clicks, 0);
    EXPECT_TRUE(catcher.vertices().empty());

    const uint64_t built = catcher.geometryVersion();
    catcher.SetColor(engine::Color(1, 0, 0, 1));
    world.Frame();
    EXPECT_EQ(catcher.geometryVersion(), built);
}

}  // namespace

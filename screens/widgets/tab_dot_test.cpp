#include "screens/widgets/tab_dot.h"

#include <gtest/gtest.h>

#include "screens/widgets/widget_test_support.h"

namespace {

using widgets_testing::LayoutWorld;

engine::GameObject& Dot(engine::Transform* parent) {
    auto& rect = engine::testing::UiWorld::Element("Dot", *parent, {16, 16});
    rect.SetAnchoredPosition3D({0, 0, 25});
    rect.SetLocalScale({2, 2, 2});
    auto& dot = rect.gameObject().AddComponent<DotImage>();
    dot.image = &rect.gameObject().AddComponent<engine::Image>();
    return rect.gameObject();
}

TabDot& MakeDots(LayoutWorld& world) {
    auto& rect = engine::testing::UiWorld::Element("TabDot", world.widgets.canvas.transform(), {300, 20});
    auto& dots = rect.gameObject().AddComponent<TabDot>();
    dots.DotTemplate = Dot;
    return dots;
}

TEST(TabDotTest, TheDotsShowOnlyInTheLevelLayoutAndMarkTheSelectedPage) {
    {
        LayoutWorld world(false);
        TabDot& dots = MakeDots(world);
        world.Begin();
        EXPECT_FALSE(dots.gameObject().activeSelf());
    }
    LayoutWorld world(true);
    TabDot& dots = MakeDots(world);
    world.Begin();
    EXPECT_TRUE(dots.gameObject().activeSelf());

    dots.Prepare(3);
    ASSERT_EQ(dots.dotList.size(), 3u);
    for (const auto& dot : dots.dotList) {
        auto* rect = engine::AsRect(&dot->transform());
        EXPECT_EQ(rect->parent(), &dots.transform());
        EXPECT_FLOAT_EQ(rect->anchoredPosition3D().z, 0);
        EXPECT_FLOAT_EQ(rect->localScale().x, 1);
    }
    dots.UpdateState(1);
    EXPECT_EQ(dots.dotList[0]->Image()->color(), DotImage::kUnselectedColor);
    EXPECT_EQ(dots.dotList[1]->Image()->color(), engine::Color::White());
    EXPECT_EQ(dots.dotList[2]->Image()->color(), DotImage::kUnselectedColor);
}

}  // namespace

#include "screens/widgets/coin_counter.h"

#include <gtest/gtest.h>

#include "screens/widgets/widget_test_support.h"

namespace {

using S = StateManager;
using widgets_testing::LayoutWorld;

struct Panel {
    engine::GameObject* object;
    CoinCounter* counter;
    engine::Text* text;
};

Panel MakePanel(LayoutWorld& world) {
    auto& rect = engine::testing::UiWorld::Element("CoinCounter", world.widgets.canvas.transform(), {200, 60});
    auto& counter = rect.gameObject().AddComponent<CoinCounter>();
    auto& text = engine::testing::UiWorld::Element("Count", rect, {150, 50}).gameObject().AddComponent<engine::Text>();
    counter.counter = &text;
    return {&rect.gameObject(), &counter, &text};
}

TEST(CoinCounterTest, InTheLevelLayoutItShowsOnTheResultRouletteAndSkinScreensOnly) {
    LayoutWorld world(true);
    Panel panel = MakePanel(world);
    world.Begin();
    EXPECT_FALSE(panel.object->activeSelf());

    LayoutWorld::Shift(S::SkinUI);
    EXPECT_TRUE(panel.object->activeSelf());
    LayoutWorld::Shift(S::Title);
    EXPECT_FALSE(panel.object->activeSelf());

    for (S::State* s : {&S::Matching, &S::CountDown, &S::Game, &S::Success}) {
        LayoutWorld::Shift(*s);
        EXPECT_FALSE(panel.object->activeSelf()) << s->Name();
    }
    ScoreManager::Instance().AddCoin(7);
    LayoutWorld::Shift(S::Result);
    EXPECT_TRUE(panel.object->activeSelf());
    EXPECT_EQ(panel.text->text(), "7");
    LayoutWorld::Shift(S::RouletteUI);  // Result ends, then the roulette starts
    EXPECT_TRUE(panel.object->activeSelf());
    LayoutWorld::Shift(S::Back);  // on to Title
    EXPECT_FALSE(panel.object->activeSelf());
}

TEST(CoinCounterTest, OutsideTheLevelLayoutItStaysHidden) {
    LayoutWorld world(false);
    Panel panel = MakePanel(world);
    world.Begin();
    for (S::State* s :
         {&S::SkinUI, &S::Title, &S::Matching, &S::CountDown, &S::Game, &S::Success, &S::Result, &S::RouletteUI}) {
        LayoutWorld::Shift(*s);
        EXPECT_FALSE(panel.object->activeSelf()) << s->Name();
    }
}

}  // namespace

#include "match/presentation/horizon_haze.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_test_support.h"

namespace {

using engine::testing::UiWorld;

class HorizonHazeTest : public ::testing::Test {
  protected:
    HorizonHazeTest() {
        haze = &engine::GameObject::Create("HorizonHaze").AddComponent<HorizonHaze>();
        haze->viewer = &eye.transform();
        haze->seaHeight = -5;
    }

    UiWorld world;
    engine::GameObject& eye = engine::GameObject::Create("Eye");
    HorizonHaze* haze = nullptr;
};

TEST_F(HorizonHazeTest, TheSheetLiesOnTheWaterUnderItsViewerAndGrowsWithTheViewersHeight) {
    struct Case {
        engine::Vector3 eye;
        float scale;  // the sheet's scale across, for a sheet made for a viewer 35 m over the water
    };
    const Case cases[] = {{{0, 30, -27}, 1.0f}, {{4, 12.5f, 6}, 0.5f}, {{-3, 65, 2}, 2.0f}, {{0, -5, 0}, 1 / 35.0f}};
    for (const Case& c : cases) {
        eye.transform().SetPosition(c.eye);
        world.loop.Frame(0.02f);
        const engine::Vector3 at = haze->transform().position();
        EXPECT_FLOAT_EQ(at.x, c.eye.x);
        EXPECT_FLOAT_EQ(at.z, c.eye.z);
        EXPECT_FLOAT_EQ(at.y, -5 + HorizonHaze::Lift);
        EXPECT_NEAR(haze->transform().localScale().x, c.scale, 1e-5f) << c.eye.y;
        EXPECT_NEAR(haze->transform().localScale().z, c.scale, 1e-5f);
        EXPECT_FLOAT_EQ(haze->transform().localScale().y, 1);
    }
}

TEST_F(HorizonHazeTest, AGoneViewerLeavesTheSheetWhereItWas) {
    eye.transform().SetPosition({2, 30, 3});
    world.loop.Frame(0.02f);
    engine::Destroy(&eye);
    world.loop.Frame(0.02f);  // gone at the end of this frame
    world.loop.Frame(0.02f);
    EXPECT_FLOAT_EQ(haze->transform().position().x, 2);
    EXPECT_FLOAT_EQ(haze->transform().position().z, 3);
}

}  // namespace

// The scene fixture's own helpers on the real scene: finding by path, waiting for a state, and a drag that steers the
// human through the real input.
#include "game/testing/game_scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/platform.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/state_manager.h"
#include "match/rules/game_rule_controller.h"

namespace {

using S = StateManager;

class GameSceneFixtureTest : public GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_TRUE(WaitForState(S::Title));
    }
};

TEST_F(GameSceneFixtureTest, FindsObjectsByTheirPathAndSaysWhatIsMissing) {
    engine::GameObject* settings = Find("Canvas/SettingUI");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->name(), "SettingUI");
    EXPECT_EQ(Find("Canvas"), &settings->transform().parent()->gameObject());
    EXPECT_EQ(Find("Canvas/NoSuchScreen"), nullptr);
    EXPECT_EQ(Find("NoSuchRoot/SettingUI"), nullptr);
    EXPECT_FALSE(Tap("Canvas/NoSuchScreen"));
    const ::testing::AssertionResult waited = WaitForState(S::Game, 0.5f);
    EXPECT_FALSE(waited);
    EXPECT_STREQ(waited.message(), "Game did not come within 0.5 s; the state is Title");
}

TEST_F(GameSceneFixtureTest, ADragToTheRightOfTheScreenSteersTheHumanToTheRightOfTheArena) {
    // Without opponents nobody blows the human off its course.
    GameRuleController::Instance().defaultEnemyNum = 0;
    GameRuleController::Instance().CheckRankEnemyNum(false);
    for (S::State* s : {&S::Matching, &S::CountDown, &S::Game})
        S::Instance().ShiftTo(*s);
    RunSeconds(0.5f);  // settled on the floor
    engine::Transform& human = GameRuleController::Instance().Player()->transform();
    const engine::Vector3 before = human.position();
    const engine::Vector2 middle(engine::Platform::Values().screenWidth / 2.0f,
                                 engine::Platform::Values().screenHeight / 2.0f);
    Drag(middle, middle + engine::Vector2(300, 0), 0.5f);
    const engine::Vector3 moved = human.position() - before;
    EXPECT_GT(moved.x, 0.5f);
    EXPECT_LT(std::abs(moved.z), moved.x);
}

}  // namespace

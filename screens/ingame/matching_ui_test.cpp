/*
 * Runs the matching display in a simulated match world and checks when it appears, what its tiles
 * hold and when the state moves on to CountDown. The fixture covers a human with four bots, once
 * with the display switched off and once with it on; the last test covers a human alone. Each test
 * reaches Matching by way of Title, then advances the world in steps and reads the state and the
 * tiles. Timing is checked by adding up fixed steps or by waiting just short of, then just past,
 * the expected moment.
 */
#include "screens/ingame/matching_ui.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/image.h"
#include "game/screens/rank_gauge_screen.h"
#include "screens/ingame/ingame_test_support.h"
#include "screens/rank/rank_icons.h"

namespace {

using ingame_testing::InGameWorld;
using S = StateManager;

// The matching display beside the match rules, which make four bots each match.
class MatchingUITest : public ::testing::Test {
  protected:
    static constexpr int kOpponents = 4;
    // The world member is built before this body runs, so the scene already exists when the
    // display is looked up. Each test asserts that the lookup found something before using it.
    MatchingUITest() {
        BuildRankIcons();
        ui = engine::Scene::Current()->FindObjectOfType<MatchingUI>(true);
        world.human->PlayerName = "Snowy";
        world.human->Rank = 7;
    }
    static bool Is(S::State& state) { return S::Instance().NowStateIs(state); }
    void ToMatching() {
        InGameWorld::Shift(S::Title);
        InGameWorld::Shift(S::Matching);
    }

    InGameWorld world{true, kOpponents};
    MatchingUI* ui = nullptr;
};

TEST_F(MatchingUITest, WithTheDisplayOffMatchingLastsTwoFramesAndShowsNothing) {
    ASSERT_NE(ui, nullptr);
    ToMatching();
    EXPECT_FALSE(InGameWorld::Shown(ui));
    // The first step must leave the state at Matching and the second must end it, which pins the
    // length to exactly two steps.
    world.Steps(1);
    EXPECT_TRUE(Is(S::Matching));
    world.Steps(1);
    EXPECT_TRUE(Is(S::CountDown));
    EXPECT_FALSE(InGameWorld::Shown(ui));
}

TEST_F(MatchingUITest, WithTheDisplayOnTheHumanAndThenEveryBotJoinInTheirOwnTilesAndTheCountdownFollowsTheLast) {
    ASSERT_NE(ui, nullptr);
    // The switch is set before the shift to Matching, because the display is expected to show
    // right after that shift, with no step in between.
    InGameWorld::Tune("enable_matching_ui", true);
    ToMatching();
    EXPECT_TRUE(InGameWorld::Shown(ui));
    EXPECT_EQ(ui->textMatching->text(), LangLocalizer::Loc("matching.title"));
    const auto bots = world.rules->ActiveEnemies();
    ASSERT_EQ(bots.size(), static_cast<size_t>(kOpponents));
    // Set before the steps after which the tiles are read. This bot is third in the rules' order
    // and the human takes tile 0, so rank 12 has to appear as the icon in tile 3.
    bots[2]->Rank = 12;

    world.Steps(2);
    ASSERT_EQ(ui->Tiles().size(), static_cast<size_t>(kOpponents + 1));
    // Tile 0 is the human's and shows at once; every bot stands in the next tile, in the match rules' order.
    std::vector<BallHolderController*> joined{world.human};
    for (const auto& bot : bots)
        joined.push_back(bot.Get());
    for (size_t i = 0; i < joined.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Transform& tile = *ui->Tiles()[i];
        EXPECT_EQ(joined[i]->transform().parent(), &tile);
        EXPECT_TRUE(joined[i]->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(joined[i]->transform().localScale().x, 40);
        EXPECT_EQ(tile.GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite(),
                  RankIcons::Instance().GetImageFromIdx(joined[i]->Rank));
        EXPECT_EQ(ui->NameLines()[i]->text(), LangLocalizer::Loc("matching.joined", joined[i]->PlayerName));
    }
    EXPECT_NEAR(world.human->transform().localEulerAngles().y, 150.0f, 1e-3f);
    EXPECT_TRUE(InGameWorld::Shown(&ui->Tiles()[0]->gameObject()));
    EXPECT_TRUE(InGameWorld::Shown(ui->NameLines()[0].Get()));

    // The bots' tiles open one after another; the countdown comes 1.3 s after the last one.
    std::vector<float> revealedAt(joined.size(), -1);
    float now = 0;
    float countDownAt = -1;
    // The limit of 1000 steps ends the loop even if CountDown never comes; countDownAt then stays
    // at -1 and the assertion below fails instead of the test hanging.
    for (int step = 0; step < 1000 && countDownAt < 0; ++step) {
        world.Steps(1);
        now += engine::Time::kFixedDeltaTime;
        for (size_t i = 0; i < joined.size(); ++i) {
            // A negative entry means not yet seen open, so only the first step at which a tile is
            // active gets recorded.
            if (revealedAt[i] < 0 && ui->Tiles()[i]->gameObject().activeSelf())
                revealedAt[i] = now;
        }
        if (Is(S::CountDown))
            countDownAt = now;
    }
    for (size_t i = 1; i < joined.size(); ++i) {
        EXPECT_GE(revealedAt[i], revealedAt[i - 1]) << i;
        // A tile that never opened still holds -1 and fails here.
        EXPECT_GE(revealedAt[i], 0) << i;
    }
    ASSERT_GT(countDownAt, 0);
    EXPECT_NEAR(countDownAt - revealedAt.back(), MatchingUI::SecondsAfterLastTile, 0.05f);
    EXPECT_FALSE(InGameWorld::Shown(ui));
    // The match rules have placed the bots on the arena again.
    for (const auto& bot : bots)
        EXPECT_EQ(bot->transform().parent(), world.match.rules);
}

// Without match rules the human is alone: one tile, and the countdown 1.3 s after it.
TEST(MatchingUIAloneTest, TheCountdownComesOnePointThreeSecondsAfterTheOnlyTile) {
    InGameWorld world;
    BuildRankIcons();
    auto* ui = engine::Scene::Current()->FindObjectOfType<MatchingUI>(true);
    ASSERT_NE(ui, nullptr);
    InGameWorld::Tune("enable_matching_ui", true);
    // The list holds pointers because an initializer list of values would copy the states, and the
    // shift has to act on the shared ones.
    for (auto* s : {&S::Title, &S::Matching})
        InGameWorld::Shift(*s);
    world.Steps(2);
    ASSERT_EQ(ui->Tiles().size(), 1u);
    // Brackets the moment: with 1.3 s the first wait ends at 1.26 s, still in Matching, and the
    // second at 1.32 s, when CountDown must have begun.
    world.RealSeconds(MatchingUI::SecondsAfterLastTile - 0.04f);
    EXPECT_TRUE(S::Instance().NowStateIs(S::Matching));
    world.RealSeconds(0.06f);
    EXPECT_TRUE(S::Instance().NowStateIs(S::CountDown));
}

}  // namespace

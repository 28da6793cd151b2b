#include "screens/ingame/matching_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/screens/rank_gauge_screen.h"
#include "screens/ingame/ingame_test_support.h"
#include "screens/rank/rank_icons.h"

namespace {

using ingame_testing::InGameWorld;
using S = StateManager;

class MatchingUITest : public ::testing::Test {
  protected:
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

    InGameWorld world;
    MatchingUI* ui = nullptr;
};

TEST_F(MatchingUITest, WithTheDisplayOffMatchingLastsTwoFramesAndShowsNothing) {
    ASSERT_NE(ui, nullptr);
    ToMatching();
    EXPECT_FALSE(InGameWorld::Shown(ui));
    world.Steps(1);
    EXPECT_TRUE(Is(S::Matching));
    world.Steps(1);
    EXPECT_TRUE(Is(S::CountDown));
    EXPECT_FALSE(InGameWorld::Shown(ui));
}

TEST_F(MatchingUITest, WithTheDisplayOnTheHumanJoinsFirstAndTheCountdownFollowsTheLastTileAfterOnePointThreeSeconds) {
    ASSERT_NE(ui, nullptr);
    InGameWorld::Tune("enable_matching_ui", true);
    ToMatching();
    EXPECT_TRUE(InGameWorld::Shown(ui));
    EXPECT_EQ(ui->textMatching->text(), LangLocalizer::Loc("matching.title"));
    world.Steps(2);
    ASSERT_FALSE(ui->Tiles().empty());
    engine::Transform& tile = *ui->Tiles()[0];
    EXPECT_TRUE(InGameWorld::Shown(&tile.gameObject())) << "revealed at the end of the frame";
    EXPECT_EQ(world.human->transform().parent(), &tile);
    EXPECT_FLOAT_EQ(world.human->transform().localScale().x, 40);
    EXPECT_EQ(tile.GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite(),
              RankIcons::Instance().GetImageFromIdx(7));
    EXPECT_TRUE(InGameWorld::Shown(ui->NameLines()[0].Get()));
    EXPECT_EQ(ui->NameLines()[0]->text(), LangLocalizer::Loc("matching.joined", "Snowy"));

    // Every tile that exists is revealed; the human's is the last one while the match has no bots.
    const size_t tiles = ui->Tiles().size();
    for (int step = 0; step < 500 && Is(S::Matching); ++step)
        world.Steps(1);
    for (size_t i = 0; i < tiles; ++i)
        EXPECT_TRUE(ui->Tiles()[i]->gameObject().activeSelf()) << i;
    EXPECT_TRUE(Is(S::CountDown));
    EXPECT_FALSE(InGameWorld::Shown(ui));
}

TEST_F(MatchingUITest, TheCountdownComesOnePointThreeSecondsAfterTheOnlyTile) {
    ASSERT_NE(ui, nullptr);
    InGameWorld::Tune("enable_matching_ui", true);
    ToMatching();
    world.Steps(2);
    world.RealSeconds(MatchingUI::SecondsAfterLastTile - 0.04f);
    EXPECT_TRUE(Is(S::Matching));
    world.RealSeconds(0.06f);
    EXPECT_TRUE(Is(S::CountDown));
}

}  // namespace

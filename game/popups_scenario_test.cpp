// The real scene, started as the program starts it: a rise of the rank opens the rank-up popup when the title
// comes back and its own button closes it; the roulette opened from the tournament screen spins on its start
// button and grants what it drew.
#include <gtest/gtest.h>

#include "engine/random/random.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "progression/roulette/roulette_ui.h"
#include "screens/popups/active_popup.h"
#include "screens/popups/rank_up_popup.h"

namespace {

using S = StateManager;

class PopupsScenarioTest : public GameSceneFixture {
  protected:
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}}});
    }
    void SetUp() override {
        GameSceneFixture::SetUp();
        RunSeconds(1.0f);
    }
};

TEST_F(PopupsScenarioTest, ARiseOfTheRankOpensThePopupOnTheNextTitleAndItsButtonClosesIt) {
    ASSERT_EQ(S::Current(), &S::Title);
    RankUpPopup* popup = scene.FindObjectOfType<RankUpPopup>(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(scene.FindObjectOfType<ActivePopup>(true), nullptr);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    ScoreManager& score = ScoreManager::Instance();
    score.prevRank = score.Rank();
    score.AddExp(30, false);
    ASSERT_GT(score.Rank(), score.prevRank);
    S::Instance().ShiftTo(S::SettingUI);
    S::Instance().ShiftTo(S::Title);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    RunSeconds(3.0f);

    ASSERT_TRUE(Tap("Canvas/RankUpView/RankUpPopup/CloseButton"));
    RunSeconds(0.7f);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(PopupsScenarioTest, TheRouletteSpinsOnItsStartButtonAndGrantsTheRewardItDrew) {
    RouletteUI* roulette = scene.FindObjectOfType<RouletteUI>(true);
    ASSERT_NE(roulette, nullptr);
    ASSERT_EQ(roulette->Rewards().size(), roulette->rewardsForTest.size());
    ScoreManager& score = ScoreManager::Instance();
    score.currentExp = 50;
    const int expBefore = score.Exp();
    const int livesBefore = roulette->player->LifeCount;

    S::Instance().ShiftTo(S::TournamentUI);
    S::Instance().ShiftTo(S::RouletteUI);
    EXPECT_TRUE(roulette->gameObject().activeSelf());
    RunSeconds(1.5f);
    engine::Random::InitState(5);
    Tap(*roulette->StartSpinButton);
    ASSERT_TRUE(roulette->IsSpinning());
    RunSeconds(9.0f);
    EXPECT_FALSE(roulette->IsSpinning());
    const bool gotExp = score.Exp() > expBefore;
    const bool gotLife = roulette->player->LifeCount == livesBefore + 1;
    EXPECT_NE(gotExp, gotLife);  // exactly one reward
    RunSeconds(2.0f);
    Tap(*roulette->rewardFullView->EndButton);
    EXPECT_EQ(S::Current(), &S::Title);
}

}  // namespace

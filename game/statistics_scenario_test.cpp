// The real scene, started as the program starts it: from the title into the statistics screen, whose rows show the
// stored statistics, and back with the screen's own button.
#include <gtest/gtest.h>

#include "game/testing/game_scene_fixture.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "screens/rank/rank_gauge.h"
#include "screens/statistics/statistics_ui.h"

namespace {

using S = StateManager;

class StatisticsScenarioTest : public GameSceneFixture {
protected:
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}}});
        // What an earlier run saved.
        auto& store = Store(ScoreManager::StoreName);
        store.Set(ScoreManager::Keys::exp, 260);
        store.Set(ScoreManager::Keys::totalKill, 12);
        store.Set(ScoreManager::Keys::runLength, 1234.56f);
    }
};

TEST_F(StatisticsScenarioTest, TheTitleOpensTheStatisticsWithTheStoredValuesAndItsBackButtonReturns) {
    RunSeconds(1.0f);
    ASSERT_EQ(S::Current(), &S::Title);
    RankGauge* gauge = scene.FindObjectOfType<RankGauge>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->gameObject().activeSelf());
    EXPECT_EQ(gauge->Rank(), 6);  // 260 experience: silver II
    EXPECT_EQ(gauge->nowExpText->text(), "10");
    EXPECT_EQ(gauge->requreExpText->text(), "200");

    S::Instance().ShiftTo(S::StatisticsUI);
    RunSeconds(0.7f);  // the panel slides in
    StatisticsUI* ui = scene.FindObjectOfType<StatisticsUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->Elements().size(), 11u);
    auto value = [&](size_t row) { return ui->Elements()[row].uiInstance->Value->text(); };
    EXPECT_EQ(value(0), "Silver II");
    EXPECT_EQ(value(4), "260");
    EXPECT_EQ(value(5), "12");
    EXPECT_EQ(value(8), "1234.6m");
    EXPECT_EQ(ui->Elements()[2].uiInstance->Key->text(), "Highest rank");

    Tap(*ui->BackButton);
    EXPECT_EQ(S::Current(), &S::Title);
    RunSeconds(0.7f);
    EXPECT_FALSE(ui->gameObject().activeSelf());
}

}  // namespace

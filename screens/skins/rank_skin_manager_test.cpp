/*
 * Runs the award lookup and the bar against a three-award table, without a score keeper, by
 * passing the rank in directly. AwardWorld builds the manager and a bar with its fill,
 * current-rank icon and percentage; the other references stay unset, so GaugeInit's null checks
 * are exercised too. One test walks ranks below, between, on and past the awards, and the other
 * empties the table.
 */
#include "screens/skins/rank_skin_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_test_support.h"

namespace {

struct AwardWorld {
    AwardWorld() {
        awards = &engine::GameObject::Create("RankSkinManager").AddComponent<RankSkinManager>();
        awards->SkinKeyList = {"Rank1Silver", "Rank2Gold", "Rank3Diamond"};
        awards->GetSkinRankList = {1, 6, 18};
        engine::GameObject& object = engine::GameObject::Create<engine::RectTransform>("NextSkinGauge");
        bar = &object.AddComponent<NextSkinGauge>();
        bar->GaugeImage = &engine::GameObject::Create<engine::RectTransform>("Gauge", &object.transform())
                               .AddComponent<engine::Image>();
        bar->NowRankIcon = &engine::GameObject::Create<engine::RectTransform>("Now", &object.transform())
                                .AddComponent<engine::Image>();
        bar->PerText = &engine::GameObject::Create<engine::RectTransform>("Per", &object.transform())
                            .AddComponent<engine::Text>();
    }
    // Members are built before the constructor body runs, so the UI world already exists when the
    // body creates its first object.
    engine::testing::UiWorld ui;
    RankSkinManager* awards = nullptr;
    NextSkinGauge* bar = nullptr;
};

// Award ranks 1, 6 and 18: the next award is the first above the rank; past the last award the last one stays in
// view, reached, and its bar is full.
TEST(RankSkinManagerTest, TheNextAwardIsTheFirstAboveTheRankAndPastTheLastTheLastStaysReached) {
    struct Case {
        int rank;
        int target;
        int nextRank;
        bool over;
        float fill;
        const char* percent;
        float iconX;
    };
    // Rank 5 aims at 6: the fill is 5/6, shown as 83% because the percentage is rounded down, and
    // the icon sits at 5/6 * 600 - 300 = 200. Rank 6 has reached its award, so the target moves on
    // to 18 and the fill drops to 6/18.
    const Case cases[] = {
        {0, 0, 1, false, 0.0f, "0%", -300},        {3, 1, 6, false, 0.5f, "50%", 0},
        {5, 1, 6, false, 5 / 6.0f, "83%", 200},    {6, 2, 18, false, 6 / 18.0f, "33%", -100},
        {18, 2, 18, true, 1.0f, "100%", 300},      {40, 2, 18, true, 1.0f, "100%", 300},
    };
    AwardWorld world;
    for (const Case& c : cases) {
        world.awards->UpdateNextSkinAnimation(c.rank);
        EXPECT_EQ(world.awards->Target(), c.target) << "rank " << c.rank;
        EXPECT_EQ(world.awards->GetNextSkinRank(), c.nextRank) << "rank " << c.rank;
        EXPECT_EQ(world.awards->IsOver(), c.over) << "rank " << c.rank;
        // Shown again before each call, since otherwise the hidden state left by the previous case
        // would satisfy the check below.
        world.bar->gameObject().SetActive(true);
        world.bar->GaugeInit(*world.awards, c.rank);
        EXPECT_NEAR(world.bar->GaugeImage->fillAmount(), c.fill, 1e-5f) << "rank " << c.rank;
        EXPECT_EQ(world.bar->PerText->text(), c.percent) << "rank " << c.rank;
        EXPECT_NEAR(world.bar->NowRankIcon->transform().localPosition().x, c.iconX, 1e-3f) << "rank " << c.rank;
        EXPECT_EQ(world.bar->BeforeRank(), c.rank);
        EXPECT_FALSE(world.bar->gameObject().activeSelf()) << "the rank gauge keeps the bar hidden";
    }
    // The last case, rank 40, leaves the target on the final award.
    EXPECT_EQ(world.awards->GetNextSkinName(), "Rank3Diamond");
}

TEST(RankSkinManagerTest, AnEmptyAwardTableNamesNoAwardAndLeavesTheBarHidden) {
    AwardWorld world;
    world.awards->SkinKeyList.clear();
    world.awards->GetSkinRankList.clear();
    world.awards->UpdateNextSkinAnimation(7);
    EXPECT_FALSE(world.awards->HasAwards());
    EXPECT_EQ(world.awards->GetNextSkinRank(), 0);
    EXPECT_EQ(world.awards->GetNextSkinName(), "");
    EXPECT_EQ(world.awards->GetNextSkinTemplate(), nullptr);
    // A marker text: if GaugeInit went on past its empty-table exit, it would overwrite this with
    // a percentage.
    world.bar->PerText->SetText("untouched");
    world.bar->GaugeInit(*world.awards, 7);
    EXPECT_FALSE(world.bar->gameObject().activeSelf());
    EXPECT_EQ(world.bar->PerText->text(), "untouched");
}

}  // namespace

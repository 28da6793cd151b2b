#include "match/progress/exp_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(ExpTable, OrdersOutsideTheTableGiveOne) {
    const ExpTable& normal = ExpTable::Normal();
    const ExpTable& second = ExpTable::SecondMissionMode();
    struct Case {
        int order;
        int normal;
        int second;
    };
    for (const Case& c : {Case{1, 100, 20}, Case{2, 50, 10}, Case{3, 30, 8}, Case{5, 15, 5}, Case{8, 3, 1},
                          Case{9, 1, 1}, Case{10, 1, 1}, Case{-1, 1, 1}, Case{INT_MAX, 1, 1}}) {
        EXPECT_EQ(normal.ExpByOrder(c.order), c.normal) << c.order;
        EXPECT_EQ(second.ExpByOrder(c.order), c.second) << c.order;
    }
}

TEST(ExpTable, RunningSumsFollowEachTable) {
    const ExpTable& normal = ExpTable::Normal();
    const ExpTable& second = ExpTable::SecondMissionMode();
    const std::vector<int64_t> normalBronze = {10, 25, 45, 70, 100};
    const std::vector<int64_t> secondBronze = {100, 260, 430, 610, 790};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(normal.TotalRequireExp(r), normalBronze[r]);
        EXPECT_EQ(second.TotalRequireExp(r), secondBronze[r]);
    }
    for (int r = 6; r < ExpTable::RankEntryCount; ++r) {
        EXPECT_EQ(second.TotalRequireExp(r) - normal.TotalRequireExp(r), 760) << r;
    }
    EXPECT_EQ(normal.TotalRequireExp(34), 44950);
}

TEST(ExpTable, TheTopTiersFirstRankSharesTheLastEntrysThresholdAndEachLaterOneAddsAStep) {
    const ExpTable& normal = ExpTable::Normal();
    EXPECT_EQ(normal.TotalRequireExp(35), 44950);
    EXPECT_EQ(normal.TotalRequireExp(36), 44950 + 4000);
    EXPECT_EQ(normal.TotalRequireExp(37), 44950 + 8000);
    EXPECT_EQ(normal.TotalRequireExp(1000), 44950 + 4000LL * 965);
}

TEST(ExpTable, RankFromExperienceAtTheEdges) {
    const ExpTable& normal = ExpTable::Normal();
    struct Case {
        int64_t exp;
        int rank;
    };
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{69, 3}, Case{70, 4}, Case{99, 4},
                          Case{100, 5}, Case{44949, 34}, Case{44950, 36}, Case{48949, 36}, Case{48950, 37},
                          Case{52950, 38}}) {
        EXPECT_EQ(normal.RankFromExp(c.exp), c.rank) << c.exp;
    }
    const ExpTable& second = ExpTable::SecondMissionMode();
    EXPECT_EQ(second.RankFromExp(99), 0);
    EXPECT_EQ(second.RankFromExp(100), 1);
    EXPECT_EQ(second.RankFromExp(790), 5);
}

TEST(ExpTable, EveryRankButTheTopTiersFirstCanBeHeld) {
    // Each rank has its own non-empty band of experience; the top tier's first rank has none, the one after it
    // starts where the table ends.
    const ExpTable& normal = ExpTable::Normal();
    for (int r = 1; r <= ExpTable::TopTierFirstRank + 2; ++r) {
        const int held = r == ExpTable::TopTierFirstRank ? r + 1 : r;
        EXPECT_EQ(normal.RankFromExp(normal.TotalRequireExp(r - 1)), held) << r;
    }
}

}  // namespace

#pragma once

#include <array>
#include <cstdint>

// The experience rules of one mission mode: experience by finishing order and the experience needed to leave
// each rank. Ranks are 0-based, five steps per tier; seven tiers come from the table, and the open-ended top tier
// (mythic) continues after the last entry with a fixed step.
class ExpTable {
public:
    static constexpr int TierCount = 7;
    static constexpr int StepsPerTier = 5;
    static constexpr int RankEntryCount = TierCount * StepsPerTier;
    // The first rank of the open-ended top tier: the last rank icon's, one after the table's ranks.
    static constexpr int TopTierFirstRank = RankEntryCount;
    static constexpr int OrderEntryCount = 9;
    // Experience of each step of the open-ended top tier.
    static constexpr int RequireExpForMythic = 4000;
    // Experience of an order outside the table (9th and beyond, or not known).
    static constexpr int ExpOutsideOrderTable = 1;

    using OrderTable = std::array<int, OrderEntryCount>;
    using RankTable = std::array<int, RankEntryCount>;

    static const ExpTable& Normal();
    static const ExpTable& SecondMissionMode();

    ExpTable(const OrderTable& expByOrder, const RankTable& requireExp);

    // Experience for a finishing order (the order itself indexes the table).
    int ExpByOrder(int order) const;
    // Total experience needed to leave rank: its own running sum below the table's end; the first rank after the
    // table (the top tier's first, TopTierFirstRank) shares the last entry's threshold and is never held; every
    // later rank needs one more step of RequireExpForMythic.
    int64_t TotalRequireExp(int rank) const;
    // The smallest rank whose total it does not reach.
    int RankFromExp(int64_t exp) const;

    const OrderTable& expByOrder() const { return orders; }
    const RankTable& requireExp() const { return steps; }
    const RankTable& totalRequireExp() const { return totals; }

private:
    OrderTable orders;
    RankTable steps;
    RankTable totals;
};

#include "match/progress/exp_table.h"

#include <algorithm>

namespace {

// Experience by finishing order; index 0 is never an order.
constexpr ExpTable::OrderTable kNormalExpByOrder = {100, 100, 50, 30, 20, 15, 10, 5, 3};
constexpr ExpTable::OrderTable kSecondExpByOrder = {30, 20, 10, 8, 5, 5, 3, 3, 1};

// Experience to leave each rank: bronze, silver, gold, diamond, expert, master, legend, five steps each.
constexpr ExpTable::RankTable kNormalRequireExp = {
    10,   15,   20,   25,   30,    // bronze
    150,  200,  250,  300,  350,   // silver
    400,  500,  600,  700,  800,   // gold
    600,  1100, 1200, 1300, 1400,  // diamond
    1000, 1200, 1400, 1600, 1800,  // expert
    2000, 2300, 2600, 2900, 3200,  // master
    2000, 2500, 3000, 3500, 4000,  // legend
};
constexpr ExpTable::RankTable kSecondRequireExp = {
    100,  160,  170,  180,  180,   // bronze
    200,  220,  250,  300,  350,   // silver
    400,  500,  600,  700,  800,   // gold
    600,  1100, 1200, 1300, 1400,  // diamond
    1000, 1200, 1400, 1600, 1800,  // expert
    2000, 2300, 2600, 2900, 3200,  // master
    2000, 2500, 3000, 3500, 4000,  // legend
};

}  // namespace

const ExpTable& ExpTable::Normal() {
    static const ExpTable table(kNormalExpByOrder, kNormalRequireExp);
    return table;
}

const ExpTable& ExpTable::SecondMissionMode() {
    static const ExpTable table(kSecondExpByOrder, kSecondRequireExp);
    return table;
}

ExpTable::ExpTable(const OrderTable& expByOrder, const RankTable& requireExp) : orders(expByOrder), steps(requireExp) {
    int sum = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        sum += steps[i];
        totals[i] = sum;
    }
}

int ExpTable::ExpByOrder(int order) const {
    if (order < 0 || order >= OrderEntryCount) {
        return ExpOutsideOrderTable;
    }
    return orders[static_cast<size_t>(order)];
}

int64_t ExpTable::TotalRequireExp(int rank) const {
    if (rank < 0) {
        return 0;
    }
    if (rank < RankEntryCount) {
        return totals[static_cast<size_t>(rank)];
    }
    // The first top-tier rank shares the last entry's threshold, so it is passed at once and never held.
    return static_cast<int64_t>(totals.back()) +
           static_cast<int64_t>(RequireExpForMythic) * (static_cast<int64_t>(rank) - RankEntryCount);
}

int ExpTable::RankFromExp(int64_t exp) const {
    if (exp < totals.back()) {
        return static_cast<int>(std::upper_bound(totals.begin(), totals.end(), exp) - totals.begin());
    }
    return RankEntryCount + 1 + static_cast<int>((exp - totals.back()) / RequireExpForMythic);
}

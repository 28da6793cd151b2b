/*
 * Checks the two static helpers of the arena stage without building a scene. The removal table is
 * written as connection texts, which pass through ParseConnection first, so a parsing error would
 * show in both tests. Each case is repeated over many seeds, because the search starts at a random
 * part.
 */
#include "match/arena/field.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/random/random.h"

namespace {

struct RemovalCase {
    const char* what;
    std::vector<std::string> connectionTexts;
    std::vector<bool> marked;
    std::set<int> removable;  // empty: none qualifies
};

// Unlike Field::Init, it does not drop indices out of range, so the tables must name only existing
// parts.
std::vector<std::vector<int>> Parse(const std::vector<std::string>& texts) {
    std::vector<std::vector<int>> parsed;
    for (const auto& text : texts)
        parsed.push_back(Field::ParseConnection(text));
    return parsed;
}

// In the cross, taking part 0 would leave four separate arms, so only the arms qualify. In the
// island case part 2 touches nothing, so no single removal joins the rest and the answer is -1.
TEST(FieldTest, OnlyPartsWhoseRemovalKeepsTheIntactFloorConnectedAreChosenFromAnyStart) {
    const std::vector<RemovalCase> cases = {
        {"chain: the middle holds the ends together", {"1", "0,2", "1"}, {false, false, false}, {0, 2}},
        {"chain with one end gone: either of the rest", {"1", "0,2", "1"}, {true, false, false}, {1, 2}},
        {"cross: only the arms", {"1,2,3,4", "0", "0", "0", "0"}, {false, false, false, false, false}, {1, 2, 3, 4}},
        {"ring of four: any part", {"1,3", "0,2", "1,3", "2,0"}, {false, false, false, false}, {0, 1, 2, 3}},
        {"one part left: it may go", {"1", "0"}, {true, false}, {1}},
        {"an island already cut off: none", {"1", "0", ""}, {false, false, false}, {}},
        {"everything marked: none", {"1", "0"}, {true, true}, {}},
    };
    for (const auto& c : cases) {
        const auto connections = Parse(c.connectionTexts);
        std::set<int> seen;
        // Seeding before each call makes the random start repeatable, so a failure comes back on
        // the next run.
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            engine::Random::InitState(seed);
            const int chosen = Field::selectRandomIndex(c.marked, connections);
            if (c.removable.empty()) {
                EXPECT_EQ(chosen, -1) << c.what;
            } else {
                EXPECT_TRUE(c.removable.count(chosen)) << c.what << ": chose " << chosen;
                seen.insert(chosen);
            }
        }
        // The random start reaches every removable part, not just the first one in order.
        if (!c.removable.empty()) {
            EXPECT_EQ(seen, c.removable) << c.what;
        }
    }
}

// Empty pieces vanish, as in "1,,2", and spaces around a number are trimmed.
TEST(FieldTest, ConnectionTextsReadAsCommaSeparatedIndicesAndSkipPiecesThatAreNotNumbers) {
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"1,3", {1, 3}}, {"", {}}, {" 2 , 4", {2, 4}}, {"1,x,2", {1, 2}}, {"7", {7}}, {"1,,2", {1, 2}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Field::ParseConnection(text), expected) << text;
}

}  // namespace

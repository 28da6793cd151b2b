/*
 * Checks the icon, tier name and step that RankIcons gives for ranks on both sides of its tier
 * boundaries, below zero and far into the top tier. The fixture fills the table with the engine's
 * rank sprites and begins a world that supplies settings and texts. Its names are in English
 * unless a test changes the language. The empty table is tested without the fixture, which would
 * fill it.
 */
#include "screens/rank/rank_icons.h"

#include <gtest/gtest.h>

#include "engine/render/sprites.h"
#include "match/flow/setting_manager_test_support.h"
#include "screens/widgets/widget_test_support.h"

namespace {

using widgets_testing::LayoutWorld;

// The rank icons with the engine's 36 rank sprites, beside the settings and the text table.
class RankIconsTest : public ::testing::Test {
protected:
    RankIconsTest() {
        icons = &engine::GameObject::Create("RankIcons").AddComponent<RankIcons>();
        for (int r = 0; r < engine::Sprites::kRankIconCount; ++r) {
            icons->rankIcons.push_back(engine::Sprites::RankIcon(r));
        }
        world.Begin();
    }

    LayoutWorld world{false};
    RankIcons* icons = nullptr;
};

// The boundary pairs 4 and 5 as well as 34 and 35 catch a division or an offset that is wrong by
// one.
TEST_F(RankIconsTest, EachRankHasItsIconTierAndStepAcrossTierBoundariesAndIntoTheOpenEndedTier) {
    struct Case {
        int rank;
        const char* name;
        // An index into the table, not a rank: ranks 35, 36 and 1000 share index 35.
        int icon;
        bool mythic;
        const char* key;
    };
    for (const Case& c : {Case{0, "Bronze I", 0, false, "bronze"}, Case{4, "Bronze V", 4, false, "bronze"},
                          Case{5, "Silver I", 5, false, "silver"}, Case{12, "Gold III", 12, false, "gold"},
                          Case{19, "Diamond V", 19, false, "diamond"}, Case{20, "Expert I", 20, false, "expert"},
                          Case{29, "Master V", 29, false, "master"}, Case{34, "Legend V", 34, false, "legend"},
                          Case{35, "Mythic 0", 35, true, "mythic"}, Case{36, "Mythic 1", 35, true, "mythic"},
                          Case{45, "Mythic 10", 35, true, "mythic"}, Case{1000, "Mythic 965", 35, true, "mythic"},
                          Case{-3, "Bronze I", 0, false, "bronze"}}) {
        EXPECT_EQ(icons->MakeRankName(c.rank), c.name) << c.rank;
        EXPECT_EQ(icons->GetImageFromIdx(c.rank), icons->rankIcons[static_cast<size_t>(c.icon)]) << c.rank;
        EXPECT_EQ(icons->IsMythic(c.rank), c.mythic) << c.rank;
        EXPECT_EQ(RankIcons::RankNameFromRank(c.rank), c.key) << c.rank;
    }
    // The top tier has an icon of its own and does not reuse that of the last legend rank.
    EXPECT_NE(icons->GetImageFromIdx(34), icons->GetImageFromIdx(35));
    EXPECT_EQ(icons->MythicRankFromRank(35), 0);
}

// The same object is asked again after each change, so a setting stored at the start would fail
// here.
TEST_F(RankIconsTest, StepsAreRomanOnlyWhileTheTuningValueAsksAtTheTimeOfTheCall) {
    auto& settings = SettingManager::Instance();
    EXPECT_EQ(icons->PartialRankFromRank(13), "IV");
    SetTuningValue(settings, "format_ranks_roman_numbers", false);
    EXPECT_EQ(icons->MakeRankName(12), "Gold 3");
    // Top-tier numbers are decimal in either setting: 40 - 36 + 1 = 5.
    EXPECT_EQ(icons->MakeRankName(40), "Mythic 5");
    SetTuningValue(settings, "format_ranks_roman_numbers", true);
    EXPECT_EQ(icons->MakeRankName(12), "Gold III");
}

TEST_F(RankIconsTest, RomanNumeralsCoverOneToFiveAndOtherNumbersStayDecimal) {
    // The index is the number itself, with 0 and 6 as the neighbours just outside the numerals.
    const char* expected[] = {"0", "I", "II", "III", "IV", "V", "6"};
    for (int n = 0; n <= 6; ++n) {
        EXPECT_EQ(RankIcons::ArabicToRoman(n), expected[n]);
    }
    EXPECT_EQ(RankIcons::ArabicToRoman(-1), "-1");
}

// Only the tier name is translated; the step keeps its numeral.
TEST_F(RankIconsTest, TierNamesFollowTheCurrentLanguage) {
    LangLocalizer::SetLangByUser(LangLocalizer::Japanese);
    EXPECT_EQ(icons->MakeRankName(12), "ゴールド III");
    EXPECT_EQ(RankIcons::LocalizedRankName("mythic"), "ミシック");
    LangLocalizer::SetLangByUser(LangLocalizer::ChineseSimplified);
    EXPECT_EQ(icons->MakeRankName(36), "神话 1");
}

TEST(RankIconsWithoutTable, AnEmptyTableGivesNoIcon) {
    LayoutWorld world(false);
    // The table stays empty, so even a rank that is normally valid has no icon to be clamped to.
    auto& icons = engine::GameObject::Create("RankIcons").AddComponent<RankIcons>();
    EXPECT_EQ(icons.GetImageFromIdx(3), nullptr);
}

}  // namespace

/*
 * Plays the achievement table inside a SkinWorld fixture and checks which rows exist, when they
 * are reached, what they unlock and what the popup shows. Statistics are mostly changed through
 * ScoreManager, so the rows are tried by the same events as in a match. Restart stands for the
 * next launch on the same stored data. Tests that look at the popup have to add it before the row
 * is achieved and then advance frames, since skins are shown one after another.
 */
#include "progression/achievements/snowball_achievement.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/log/log.h"
#include "framework/storage/key_value_store.h"
#include "framework/user/achievement_wrapper.h"
#include "progression/skins/skin_manager_extensions.h"
#include "progression/skins/skin_test_support.h"
#include "screens/popups/active_popup.h"
#include "screens/skins/skin_ui.h"

namespace {

using S = StateManager;
using Corvane::Storages::KeyValueStore;
using Corvane::User::Skin;
using skins_testing::Layout;
using skins_testing::SkinWorld;

// Has to name the same rows as the table's levelLayoutOff flags; these five are the difference
// between the sizes 39 and 34.
constexpr const char* kLevelLayoutOffRows[] = {"findHiddenButton", "Kill4In1Game", "Kill6In1Game", "run100m",
                                               "x3Snowball"};

// Looks only in the linked group, which the catalogue must contain, and returns null when no skin
// there has the name.
const Skin* LinkedSkin(const std::string& name) {
    for (const auto& skin : SkinWorld::Catalogue().GetSkinGroup(SnowballAchievement::LinkedPart)->Skins) {
        if (skin.Name == name)
            return &skin;
    }
    return nullptr;
}

// A row that does not exist counts as not achieved, so a false result alone does not show that the
// row is there.
bool Achieved(const std::string& key) {
    auto row = SkinWorld::Table().Find(key);
    return row && row->IsAchieved();
}

// The achievement popup as the scene has it, started and idle, with the anchor its skin models stand on.
ActivePopup& AddPopup(SkinWorld& world) {
    auto& object = engine::GameObject::Create("ActivePopup");
    auto& popup = object.AddComponent<ActivePopup>();
    popup.skinAnchor = &engine::GameObject::Create("SkinAnchor", &object.transform()).transform();
    // The skin screen's entries, whose models the popup shows: one per linked skin of the character group.
    auto& skinScreen = engine::GameObject::Create("SkinUI").AddComponent<SkinUI>();
    for (auto& skin : *SkinManagerExtensions::GetCharacterSkinList(SkinWorld::Catalogue())) {
        auto* wrapper = dynamic_cast<Corvane::User::AchievementWrapper*>(skin.Achievement.get());
        // Skins that are not connected to a row get no entry. The table therefore has to be built
        // before this runs.
        if (!wrapper || !wrapper->NewAchievement) continue;
        SkinUIData entry;
        entry.achievement = wrapper->NewAchievement;
        entry.skin = &skin;
        entry.skinData = skin.Obj;
        skinScreen.skinDataList.push_back(entry);
    }
    // One frame lets the new components start before a test achieves anything.
    world.Frames(1);
    return popup;
}

// The model the popup shows now: the object name of the skin's model template, or "" while it shows none.
std::string ShownModel(const ActivePopup& popup) {
    // A hidden popup counts as showing nothing, even if a model is still under its anchor. Below,
    // the last child is taken as the current model.
    if (!popup.gameObject().activeSelf() || popup.skinAnchor->childCount() == 0)
        return "";
    return popup.skinAnchor->GetChild(popup.skinAnchor->childCount() - 1)->gameObject().name();
}

// Every model the popup shows from now until it hides.
std::set<std::string> ShownUntilHidden(SkinWorld& world, const ActivePopup& popup) {
    std::set<std::string> shown;
    // Looks at every frame so that no skin in the queue is missed, and stops after 3600 frames, a
    // minute at 60 per second, so a popup that stays open cannot hang the test. A popup that is
    // hidden from the start gives an empty set.
    for (int frame = 0; frame < 60 * 60 && popup.gameObject().activeSelf(); ++frame) {
        if (std::string now = ShownModel(popup); !now.empty())
            shown.insert(now);
        world.Frames(1);
    }
    return shown;
}

TEST(SnowballAchievementTest, AFreshInstallBuildsTheTableOfItsLayoutWithEveryRowLinkedAndNoneAchieved) {
    // Each layout gets a world of its own, because the table is built only once per instance.
    for (const bool levelSetting : {false, true}) {
        SkinWorld world(Layout{levelSetting, false});
        const auto& rows = SkinWorld::Table().achievements;
        EXPECT_EQ(static_cast<int>(rows.size()),
                  levelSetting ? SnowballAchievement::LevelLayoutTableSize : SnowballAchievement::FullTableSize);
        for (const char* key : kLevelLayoutOffRows) {
            // The row has to be missing exactly when the level layout is on.
            EXPECT_EQ(SkinWorld::Table().Find(key) == nullptr, levelSetting) << key;
        }
        for (const auto& row : rows) {
            EXPECT_FALSE(row->IsAchieved()) << row->Key();
            EXPECT_FALSE(row->Description().empty()) << row->Key();
            // One row is linked to a skin of another name, so its key has to be translated before
            // the lookup.
            const Skin* skin = LinkedSkin(row->Key() == "x3Snowball" ? "x2Snowball" : row->Key());
            ASSERT_NE(skin, nullptr) << row->Key();
            EXPECT_EQ(skin->Achievement->GetKey(false), row->Key());
            EXPECT_FALSE(skin->IsAvailable()) << row->Key();
        }
        // Confirms that the exception above is needed: no skin bears that row's name.
        EXPECT_EQ(LinkedSkin("x3Snowball"), nullptr);
    }
}

// Each row is reached exactly at its threshold, opens its popup then, and makes its skin available in both
// character groups.
TEST(SnowballAchievementTest, RowsUnlockTheirSkinsAtTheirThresholds) {
    struct Case {
        const char* key;
        bool dailyMissionSecond;
        // Brings the statistic close to the threshold without reaching it.
        std::function<void(ScoreManager&)> justBelow;
        // Takes the statistic the rest of the way. Kills, metres and blow distance add to what is
        // there, so 3 kills and 1 more make 4; the gauge and the ball size are given as full
        // values.
        std::function<void(ScoreManager&)> reach;
        // False where the statistic gets to the threshold but the mission mode forbids the row.
        bool reached;
    };
    auto kills = [](int n) {
        return [n](ScoreManager& s) {
            for (int i = 0; i < n; ++i)
                s.OnKillPlayer();
        };
    };
    auto gauge = [](int rank) { return [rank](ScoreManager& s) { s.SetRankGauge(rank); }; };
    auto run = [](float metres) { return [metres](ScoreManager& s) { s.OnRun(metres); }; };
    auto ball = [](float ratio) { return [ratio](ScoreManager& s) { s.ObserveSnowballSizeRate(ratio); }; };
    const Case cases[] = {
        {"KillTotal50", false, kills(49), kills(1), true},
        {"Kill4In1Game", false, kills(3), kills(1), true},
        {"Kill4In1Game", true, kills(3), kills(1), false},  // not while the second mission mode is on
        {"Rank1Silver", false, gauge(0), gauge(1), true},
        {"Rank4Expert", false, gauge(23), gauge(24), true},
        {"Rank1Silver1", true, gauge(1), gauge(2), true},
        {"Rank1Silver1", false, gauge(1), gauge(2), false},  // only while the second mission mode is on
        {"run1000m", false, run(999.5f), run(0.5f), true},
        {"run10000m", true, run(9999), run(1), true},
        {"x3Snowball", false, ball(2.99f), ball(3.0f), true},
        {"BlowDistanceTotal10000", false, [](ScoreManager& s) { s.OnBlowingOtherPlayer(5, 9999); },
         [](ScoreManager& s) { s.OnBlowingOtherPlayer(5, 1); }, true},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps one case's statistics from counting towards the next.
        SkinWorld world(Layout{false, c.dailyMissionSecond});
        ActivePopup& popup = AddPopup(world);
        const std::string link = c.key == std::string("x3Snowball") ? "x2Snowball" : c.key;
        // The popup is already in place here, so it receives the rows that are reached on the way
        // as well.
        c.justBelow(SkinWorld::Score());
        EXPECT_FALSE(Achieved(c.key)) << c.key << " below its threshold";
        c.reach(SkinWorld::Score());
        EXPECT_EQ(Achieved(c.key), c.reached) << c.key;
        // Rows reached on the way there may show first; the popup shows this row's skin in its turn.
        EXPECT_EQ(ShownUntilHidden(world, popup).count(LinkedSkin(link)->Obj->GetSkinTemplate()), c.reached ? 1u : 0u)
            << c.key;
        for (const char* part : {"Character", "Character_dailyMission"}) {
            for (const auto& skin : SkinWorld::Catalogue().GetSkinGroup(part)->Skins) {
                if (skin.Name == link) {
                    EXPECT_EQ(skin.IsAvailable(), c.reached) << part << "/" << link;
                    EXPECT_EQ(SkinExtensions::IsUnlock(skin), c.reached) << part << "/" << link;
                }
            }
        }
    }
}

TEST(SnowballAchievementTest, ProgressTextsAndRatiosAreComputedWhenAskedFromTheCurrentStatistics) {
    SkinWorld world;
    auto& score = SkinWorld::Score();
    // One set of statistics serves all the cases. The ball size is cut to 2.5, while the run is
    // rounded up to 123.5.
    score.ObserveSnowballSizeRate(2.57f);
    score.OnRun(123.46f);
    // The match is not won, so these kills count towards the total alone: 3 of 50 is 0.06.
    for (int i = 0; i < 3; ++i)
        score.OnKillPlayer();
    struct Case {
        const char* key;
        const char* text;
        float ratio;
    };
    const Case cases[] = {
        {"x3Snowball", "Best 2.5", 2.57f / 3},
        {"x4Snowball", "Best 2.5", 2.57f / 6},
        {"run1000m", "123.5/1000", 0.12346f},
        {"KillTotal50", "3/50", 0.06f},
        {"champion", "0 / 1", 0},
        {"champTotal10", "0 / 10", 0},
        {"Rank4Expert", "0/24", 0},
        {"findHiddenButton", "0/1", 0},
        {"Kill4In1Game", "0/4", 0},  // the best of a won match, not the current one
    };
    for (const Case& c : cases) {
        auto row = SkinWorld::Table().Find(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->RatioText(), c.text) << c.key;
        // The ratio comes from the unrounded statistic: 123.46 of 1000 is 0.12346, not 0.1235.
        EXPECT_NEAR(row->Ratio(), c.ratio, 1e-4f) << c.key;
    }
}

TEST(SnowballAchievementTest, TheBestRatioShowsItsTenthsAsTheDecimalReadsNotAsItsBinaryFormFallsShort) {
    SkinWorld world;
    // As a float, 2.3 is stored as about 2.29999995, which a plain cut after the first decimal
    // would turn into 2.2.
    SkinWorld::Score().ObserveSnowballSizeRate(2.3f);
    EXPECT_EQ(SkinWorld::Table().Find("x3Snowball")->RatioText(), "Best 2.3");
    // 0.25 is exact in binary and so a true tie between 0.2 and 0.3; rounding to even would give
    // 0.2.
    SkinWorld::Score().OnRun(0.25f);
    EXPECT_EQ(SkinWorld::Table().Find("run1000m")->RatioText(), "0.3/1000") << "a half goes away from zero";
}

TEST(SnowballAchievementTest, StoredStatisticsAchieveTheirRowsDuringTheBuildWithoutAPopupAndTheyStayAchieved) {
    SkinWorld world;
    auto& store = KeyValueStore::Get(ScoreManager::StoreName);
    // Written straight into the store, past ScoreManager, so no event of this run can achieve a
    // row. The value 30 fulfils the targets 10 and 30 but not 50.
    store.Set(ScoreManager::Keys::topCount, 30);
    store.Save();
    world.Restart();
    EXPECT_TRUE(Achieved("champTotal30"));
    EXPECT_TRUE(Achieved("champTotal10"));
    EXPECT_FALSE(Achieved("champTotal50"));
    EXPECT_TRUE(LinkedSkin("champTotal30")->IsAvailable());
    EXPECT_FALSE(ActivePopup::IsInstantiated()) << "no row asked for the popup";

    // Stored by the registry: achieved at the next launch though the statistic is gone.
    auto& reloaded = KeyValueStore::Get(ScoreManager::StoreName);
    // With the count back at 0, only the stored achievement can explain the result after the next
    // restart.
    reloaded.Set(ScoreManager::Keys::topCount, 0);
    reloaded.Save();
    world.Restart(Layout{false, true});
    EXPECT_TRUE(Achieved("champTotal30"));
    EXPECT_TRUE(LinkedSkin("champTotal30")->IsAvailable());
}

TEST(SnowballAchievementTest, TheFirstWinIsRewardedTwoFramesAfterSuccessOnlyWithoutTheLevelLayout) {
    for (const bool levelSetting : {false, true}) {
        SkinWorld world(Layout{levelSetting, false});
        // Enters the states in the order of a match, ending with the win that starts the delay.
        for (S::State* s : {&S::Title, &S::Matching, &S::CountDown, &S::Game, &S::Success})
            S::Instance().ShiftTo(*s);
        // One frame is still within the delay of two, so the row must not be achieved yet; the two
        // frames after it take the total to three, past the delay.
        world.Frames(1);
        EXPECT_FALSE(Achieved("champion"));
        world.Frames(2);
        EXPECT_EQ(Achieved("champion"), !levelSetting);
    }
}

TEST(SnowballAchievementTest, TheTitleLogoAndTheFirstTournamentPrizeEachAchieveTheirRowOnce) {
    SkinWorld world;
    ActivePopup& popup = AddPopup(world);
    int opened = 0;
    // Counts how often the popup opens, not how many skins it shows.
    popup.OnAchivementUnlock.AddListener([&] { ++opened; });
    // Index 0 stands for no prize and must leave the row untouched.
    SkinWorld::Table().OnGetSpecialReward(0);
    EXPECT_FALSE(Achieved("tournament1_santa"));
    // The claim and the tap are each made twice, to show that a repetition neither queues a skin
    // again nor opens the popup again.
    SkinWorld::Table().OnGetSpecialReward(1);
    SkinWorld::Table().OnGetSpecialReward(1);
    SkinWorld::Table().OnClickTitleLogo();
    SkinWorld::Table().OnClickTitleLogo();
    EXPECT_TRUE(Achieved("tournament1_santa"));
    EXPECT_TRUE(Achieved("findHiddenButton"));
    // Both arrive in one frame: the popup opens once and shows the two skins in turn, 2 s each.
    EXPECT_EQ(opened, 1);
    // The prize was claimed before the logo was tapped, so its skin comes first in the queue.
    EXPECT_EQ(ShownModel(popup), LinkedSkin("tournament1_santa")->Obj->GetSkinTemplate());
    // One frame more than the display time, 121 frames for 2 s at 60 per second, to be past the
    // change to the next skin.
    world.Frames(static_cast<int>(ActivePopup::ShowSeconds * 60) + 1);
    EXPECT_EQ(ShownModel(popup), LinkedSkin("findHiddenButton")->Obj->GetSkinTemplate());
    world.Frames(static_cast<int>(ActivePopup::ShowSeconds * 60) + 1);
    EXPECT_EQ(ShownModel(popup), "");
    EXPECT_EQ(popup.QueuedCount(), 0u);
}

TEST(SnowballAchievementTest, EachPrizeSkinAfterTheFirstAchievesItsOwnRowWhenItsClaimComes) {
    SkinWorld world;
    AddPopup(world);
    // The first prize must leave the second row alone, since that row needs an index of at least
    // 2.
    SkinWorld::Table().OnGetSpecialReward(1);
    EXPECT_TRUE(Achieved("tournament1_santa"));
    EXPECT_FALSE(Achieved("tournament2_bear"));
    SkinWorld::Table().OnGetSpecialReward(2);
    EXPECT_TRUE(Achieved("tournament2_bear"));
    EXPECT_EQ(LinkedSkin("tournament2_bear")->Name, "tournament2_bear");
}

TEST(SnowballAchievementTest, RewardFlagsPersistAcrossARestart) {
    SkinWorld world;
    EXPECT_FALSE(SnowballAchievement::IsUnlocked("x4Snowball"));
    SnowballAchievement::Unlock("x4Snowball");
    // After a restart the flag can come only from the saved preferences, not from memory.
    world.Restart();
    EXPECT_TRUE(SnowballAchievement::IsUnlocked("x4Snowball"));
    // Another key keeps its default of false, so the flags are independent of each other.
    EXPECT_FALSE(SnowballAchievement::IsUnlocked("x2Snowball"));
}

}  // namespace

#include "progression/missions/mission_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/random/random.h"
#include "engine/storage/preference_store.h"
#include "engine/time/date_time.h"
#include "engine/time/time.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/key_value_store_repository.h"
#include "framework/storage/player_prefs.h"
#include "framework/storage/test_storage.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"

namespace {

using S = StateManager;
using Type = MissionObject::MissionType;
using Corvane::IOUtility::PlayerPrefs;

constexpr int kPlayers = 6;  // the human and five bots
constexpr int kReward = 40;

std::shared_ptr<const MissionObject> Make(Type type, int target, int reward = kReward) {
    return std::make_shared<const MissionObject>(MissionObject{type, "mission.play", target, reward});
}

// The authored missions of a case: the day lists' missions are told apart by their targets (11, 12, 13 on day 1,
// 21 to 24 on day 2, 31 to 33 on day 3); the pool's by target 100 + position.
struct Lists {
    MissionManager::MissionObjects pool, day1, day2, day3;

    static Lists Default() {
        Lists l;
        for (int i = 0; i < 6; ++i)
            l.pool.push_back(Make(Type::PlayGames, 100 + i));
        for (int i = 0; i < 3; ++i)
            l.day1.push_back(Make(Type::PlayGames, 11 + i));
        for (int i = 0; i < 4; ++i)
            l.day2.push_back(Make(Type::PlayGames, 21 + i));
        for (int i = 0; i < 3; ++i)
            l.day3.push_back(Make(Type::PlayGames, 31 + i));
        return l;
    }
};

// The state machine, the settings, the score keeper and the mission manager in a scene of their own, on a clock
// that stands still unless the case moves it.
class MissionManagerTest : public ::testing::Test {
  public:
    MissionManagerTest() {
        Clean();
        engine::Random::InitState(7);
    }
    ~MissionManagerTest() override {
        world.reset();
        Clean();
    }

    static void Clean() {
        StateManager::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        engine::Time::Reset();
        Corvane::SettingsObjects::ResetAll();
        LangLocalizer::ResetForTests();
    }

    struct World {
        engine::Scene scene;
        engine::Loop loop{scene};
        engine::GameObject* human = nullptr;
        std::vector<engine::GameObject*> bots;
    };

    // Starts the program over the data directory as it stands and lets it reach Title.
    void Load(const Lists& lists = Lists::Default()) {
        world = std::make_unique<World>();
        world->scene.BeginLoad();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
        auto& keeper = engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        world->human = &engine::GameObject::Create("Player");
        keeper.player = world->human;
        for (int i = 1; i < kPlayers; ++i)
            world->bots.push_back(&engine::GameObject::Create("Bot" + std::to_string(i)));
        auto& object = engine::GameObject::Create("MissionManager");
        auto& manager = object.AddComponent<MissionManager>();
        manager._missionObjectList = lists.pool;
        manager._missionObjectDay1 = lists.day1;
        manager._missionObjectDay2 = lists.day2;
        manager._missionObjectDay3 = lists.day3;
        for (int i = 0; i < MissionManager::SlotCount; ++i) {
            manager._missionList[static_cast<size_t>(i)] =
                &engine::GameObject::Create("Mission" + std::to_string(i), &object.transform()).AddComponent<Mission>();
        }
        world->scene.FinishLoad();
        Frame();
        S::Instance().ShiftTo(S::Title);
    }

    void Restart(const Lists& lists = Lists::Default()) {
        world.reset();
        StateManager::ResetForTests();
        Corvane::Storages::KeyValueStoreRepository::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        engine::PreferenceStore::ResetForTests();
        LangLocalizer::ResetForTests();
        Load(lists);
    }
    // The next day's first start.
    void RestartNextDay(const Lists& lists = Lists::Default()) {
        clock.Advance(engine::TimeSpan::FromDays(1));
        Restart(lists);
    }

    void Frame() { world->loop.Frame(1.0f / 60); }
    static MissionManager& Missions() { return MissionManager::Instance(); }
    static ScoreManager& Score() { return ScoreManager::Instance(); }
    static Mission& Slot(int i) { return *Missions().MissionList()[static_cast<size_t>(i)].Get(); }
    static std::vector<int> Targets() {
        std::vector<int> targets;
        for (int i = 0; i < MissionManager::SlotCount; ++i)
            targets.push_back(Slot(i).missionObject->targetValue);
        return targets;
    }
    static std::vector<int> Values() {
        std::vector<int> values;
        for (int i = 0; i < MissionManager::SlotCount; ++i)
            values.push_back(Slot(i).value);
        return values;
    }
    static int DayCount() { return PlayerPrefs::LoadEncryptedInt(MissionManager::MissionDayCountrKey, 0); }

    // One match from the title screen into Success (order 1) or LosePlayer, with the given events in Game.
    void PlayUntilEnd(int order, const std::function<void()>& duringGame = {}) {
        for (S::State* s : {&S::Matching, &S::CountDown, &S::Game})
            S::Instance().ShiftTo(*s);
        if (duringGame)
            duringGame();
        const int botsOut = order == 1 ? kPlayers - 1 : kPlayers - order;
        for (int b = 0; b < botsOut; ++b)
            Score().OnDeadPlayer(*world->bots[static_cast<size_t>(b)], kPlayers);
        if (order == 1) {
            Score().OnWonPlayer(*world->human);
            S::Instance().ShiftTo(S::Success);
        } else {
            Score().OnDeadPlayer(*world->human, kPlayers);
            S::Instance().ShiftTo(S::LosePlayer);
        }
    }
    // A whole match, back to the title screen; a few frames pass in between, as they do on screen.
    void Play(int order, const std::function<void()>& duringGame = {}) {
        PlayUntilEnd(order, duringGame);
        for (int i = 0; i < 3; ++i)
            Frame();
        S::Instance().ShiftTo(S::Result);
        S::Instance().ShiftTo(S::Back);
    }

    Corvane::Storages::TestStorage storage;
    engine::FakeClock clock{engine::DateTime(2026, 12, 27, 9, 30, 0)};
    std::unique_ptr<World> world;
};

TEST_F(MissionManagerTest, TheFirstStartGivesTheFirstDayListAndARestartThatDayKeepsItWithItsProgress) {
    Load();
    EXPECT_EQ(Targets(), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(DayCount(), 1);
    EXPECT_EQ(Slot(0).dayTimer, "12/27/2026 00:00:00");
    Play(4);
    EXPECT_EQ(Values(), (std::vector<int>{1, 1, 1}));
    clock.Advance(engine::TimeSpan::FromHours(14));  // 23:30, still the same day
    Restart();
    EXPECT_EQ(Targets(), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(Values(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(DayCount(), 1);
    // The debug aid makes the next start a later mission day: it counts one day and re-dating slot 0 another.
    Missions().DebugResetMissionTimer();
    Restart();
    EXPECT_EQ(Targets(), (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(Values(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(DayCount(), 3);
}

TEST_F(MissionManagerTest, TheListsFollowTheDaysOnWhichTheGameStarted) {
    for (bool highRank : {false, true}) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Restart();
        Score().DeleteData();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Restart();
        EXPECT_EQ(Targets(), (std::vector<int>{11, 12, 13}));
        EXPECT_EQ(DayCount(), 1);
        // The first list serves the first two days on which the game starts.
        RestartNextDay();
        EXPECT_EQ(Targets(), (std::vector<int>{11, 12, 13}));
        EXPECT_EQ(DayCount(), 2);
        if (highRank) {
            Score().AddLotteryExp(
                static_cast<int>(ScoreManager::GetTotalRequreExp(MissionManager::Day2FourthEntryRank - 1)));
            ASSERT_EQ(Score().Rank(), MissionManager::Day2FourthEntryRank);
        }
        const std::vector<int> day2 = highRank ? std::vector<int>{21, 22, 24} : std::vector<int>{21, 22, 23};
        RestartNextDay();
        EXPECT_EQ(Targets(), day2) << highRank;
        // A restart that day keeps the day's missions although the day count has moved on.
        Restart();
        EXPECT_EQ(Targets(), day2) << highRank;
        EXPECT_EQ(DayCount(), 3);
    }
    // Days without a start do not count.
    clock.Advance(engine::TimeSpan::FromDays(5));
    Restart();
    EXPECT_EQ(Targets(), (std::vector<int>{31, 32, 33}));
    RestartNextDay();
    std::vector<int> keys;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Slot(i).missionObject->targetValue, 100 + Slot(i).key);
        keys.push_back(Slot(i).key);
    }
    // The day-3 indexes 0 to 2 were stored, so the first random day draws around them, one slot at a time.
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_NE(keys[1], keys[2]);
    EXPECT_NE(keys[0], keys[2]);
    EXPECT_GE(keys[0], 3);
    EXPECT_EQ(DayCount(), 5);
}

TEST_F(MissionManagerTest, PoolMissionsAreDrawnFromTheSeededSourceAndNeverOneASlotHolds) {
    std::vector<std::vector<int>> runs;
    for (int run = 0; run < 2; ++run) {
        engine::Random::InitState(42);
        PlayerPrefs::SaveEncryptedInt(MissionManager::MissionDayCountrKey, 9);
        Restart();
        for (int i = 0; i < 3; ++i) {
            // No slot was ever given one: nothing is held but what the earlier slots just got.
            for (int j = 0; j < i; ++j)
                EXPECT_NE(Slot(i).key, Slot(j).key);
            EXPECT_EQ(Slot(i).missionObject->targetValue, 100 + Slot(i).key);
        }
        runs.push_back({Slot(0).key, Slot(1).key, Slot(2).key});
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(MissionManagerTest, EachKindCountsItsOwnEvents) {
    struct Case {
        const char* name;
        Type type;
        std::function<void(MissionManagerTest&)> play;
        int expected;
    };
    const std::vector<Case> cases = {
        {"plays, won or lost", Type::PlayGames,
         [](MissionManagerTest& t) {
             t.Play(1);
             t.Play(5);
         },
         2},
        {"knock-outs, none at the next countdown", Type::KillPlayer,
         [](MissionManagerTest& t) {
             t.Play(2, [] {
                 for (int k = 0; k < 3; ++k)
                     Score().OnKillPlayer();
             });
             t.Play(3);
         },
         3},
        {"knock-outs across matches", Type::OnePlayKillPlayer,
         [](MissionManagerTest& t) {
             t.Play(2, [] { Score().OnKillPlayer(); });
             t.Play(1, [] { Score().OnKillPlayer(); });
         },
         2},
        {"wins, counted two frames on", Type::FirstPlace,
         [](MissionManagerTest& t) {
             t.Play(1);
             t.Play(2);
         },
         1},
        {"top three: a win and a third place, not a fourth", Type::FirstPlaceBronze,
         [](MissionManagerTest& t) {
             t.Play(1);
             t.Play(3);
             t.Play(4);
         },
         2},
        {"the last match's largest ratio", Type::LargeSnowBall,
         [](MissionManagerTest& t) {
             t.Play(2, [] { Score().ObserveSnowballSizeRate(3.7f); });
             t.Play(2, [] { Score().ObserveSnowballSizeRate(2.2f); });
         },
         2},
        {"metres run since given, not the lifetime total", Type::RunLength,
         [](MissionManagerTest& t) {
             t.Play(2, [] {
                 Score().OnRun(120.6f);
                 Score().OnRun(30.2f);
             });
         },
         150},
        {"skins unlocked in a match", Type::SkinGet,
         [](MissionManagerTest& t) {
             t.Play(2, [] {
                 Score().OnAchivementUnlock();
                 Score().OnAchivementUnlock();
             });
         },
         2},
        {"revives", Type::PlayLifeSaver, [](MissionManagerTest& t) { t.Play(2, [] { Score().OnPlayerRevive(); }); }, 1},
        {"roulette openings", Type::RouletSpin,
         [](MissionManagerTest& t) {
             t.PlayUntilEnd(2);
             S::Instance().ShiftTo(S::Result);
             S::Instance().ShiftTo(S::RouletteUI);
             S::Instance().ShiftTo(S::Back);
         },
         1},
        {"nothing feeds hits", Type::HitSnowBallPlayer, [](MissionManagerTest& t) { t.Play(1); }, 0},
    };
    for (const Case& c : cases) {
        Lists lists = Lists::Default();
        lists.day1[0] = Make(c.type, 1000);
        // A player who has run 5000 m in all, with a mission given after that.
        Restart(lists);
        Score().OnRun(5000);
        Score().SaveScore();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Restart(lists);
        c.play(*this);
        EXPECT_EQ(Slot(0).value, c.expected) << c.name;
        EXPECT_FALSE(Slot(0).IsComplete()) << c.name;
    }
}

TEST_F(MissionManagerTest, AWinCountsItsFirstPlaceTwoFramesAfterSuccessStartsAndItsPlayAtOnce) {
    Lists lists = Lists::Default();
    lists.day1 = {Make(Type::FirstPlace, 5), Make(Type::PlayGames, 5), Make(Type::FirstPlaceBronze, 5)};
    Load(lists);
    PlayUntilEnd(1);
    EXPECT_EQ(Values(), (std::vector<int>{0, 1, 1}));
    Frame();
    EXPECT_EQ(Slot(0).value, 0);
    Frame();
    EXPECT_EQ(Slot(0).value, 1);
    // The play was saved as the match ended; the first place waits for the next save.
    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt(MissionManager::SlotKey(MissionManager::MissionValueKey, 1), -1), 1);
    EXPECT_EQ(PlayerPrefs::LoadEncryptedInt(MissionManager::SlotKey(MissionManager::MissionValueKey, 0), -1), 0);
}

TEST_F(MissionManagerTest, AMissionCompletesAtItsTargetAndPaysOnceAlsoAcrossRestarts) {
    Lists lists = Lists::Default();
    lists.day1 = {Make(Type::PlayGames, 2, 40), Make(Type::PlayGames, 3, 70), Make(Type::FirstPlace, 9)};
    Load(lists);
    Play(5);
    EXPECT_EQ(Missions().CheckComplete(), 0);
    Play(5);
    EXPECT_FALSE(Slot(0).IsComplete());  // progress alone completes nothing
    int exp = Score().Exp();
    EXPECT_EQ(Missions().CheckComplete(), 1);
    EXPECT_TRUE(Slot(0).IsComplete());
    EXPECT_EQ(Score().Exp(), exp + 40);
    EXPECT_EQ(Missions().CheckComplete(), 0);
    EXPECT_EQ(Score().Exp(), exp + 40);
    Play(5);  // slot 1 passes its target; the program stops before the result screen checks it
    exp = Score().Exp();
    Restart(lists);
    // The start-up pays what the quit left unpaid, once; the result screen then finds nothing new.
    EXPECT_EQ(Score().Exp(), exp + 70);
    EXPECT_TRUE(Slot(0).IsComplete());
    EXPECT_TRUE(Slot(1).IsComplete());
    EXPECT_EQ(Missions().CheckComplete(), 0);
    Restart(lists);
    EXPECT_EQ(Missions().CheckComplete(), 0);
    EXPECT_EQ(Score().Exp(), exp + 70);
}

TEST_F(MissionManagerTest, AMissionCompletedBeforeTheQuitIsPaidOnALaterDayBeforeItsSlotIsReplaced) {
    Lists lists = Lists::Default();
    lists.day1 = {Make(Type::PlayGames, 1, 40), Make(Type::PlayGames, 5), Make(Type::PlayGames, 5)};
    Load(lists);
    Play(4);
    const int exp = Score().Exp();
    clock.Advance(engine::TimeSpan::FromDays(2));
    Restart(lists);
    EXPECT_EQ(Score().Exp(), exp + 40);
    EXPECT_EQ(Slot(0).value, 0);
    EXPECT_EQ(Slot(0).dayTimer, "12/29/2026 00:00:00");
    Restart(lists);
    EXPECT_EQ(Score().Exp(), exp + 40);
}

TEST_F(MissionManagerTest, ADayCountsOnceWhenTheDateFirstMovesPastTheLastOneSeen) {
    Lists lists = Lists::Default();
    lists.day1 = {Make(Type::PlayGames, 1, 40), Make(Type::PlayGames, 5), Make(Type::PlayGames, 5)};
    Load(lists);  // the install day
    EXPECT_EQ(DayCount(), 1);
    Play(4);
    EXPECT_EQ(Missions().CheckComplete(), 1);
    Missions().CheckResetMission();
    const int paid = Score().Exp();

    // The clock set back a day: no day counts, the paid mission neither re-opens nor pays again.
    clock.Advance(engine::TimeSpan::FromDays(-1));
    Restart(lists);
    EXPECT_EQ(DayCount(), 1);
    EXPECT_TRUE(Slot(0).IsComplete());
    EXPECT_EQ(Slot(0).dayTimer, "12/27/2026 00:00:00");
    Missions().CheckResetMission();
    EXPECT_TRUE(Slot(0).IsComplete());
    EXPECT_EQ(Missions().CheckComplete(), 0);
    EXPECT_EQ(Score().Exp(), paid);
    // Back to the install day: still that one day.
    clock.Advance(engine::TimeSpan::FromDays(1));
    Restart(lists);
    EXPECT_EQ(DayCount(), 1);
    EXPECT_TRUE(Slot(0).IsComplete());

    // The next day and then a skipped day: each start on a later date counts one day.
    RestartNextDay(lists);
    EXPECT_EQ(DayCount(), 2);
    EXPECT_EQ(Values(), (std::vector<int>{0, 0, 0}));
    clock.Advance(engine::TimeSpan::FromDays(2));
    Restart(lists);
    EXPECT_EQ(DayCount(), 3);
    EXPECT_EQ(Targets(), (std::vector<int>{21, 22, 23}));
}

TEST_F(MissionManagerTest, AMissionJustCompletedAfterMidnightStaysForItsResultAndGoesAtTheNextResult) {
    Lists lists = Lists::Default();
    lists.day1 = {Make(Type::PlayGames, 1), Make(Type::PlayGames, 5), Make(Type::PlayGames, 5)};
    Load(lists);
    clock.Advance(engine::TimeSpan::FromHours(15));  // the match ends past midnight, in the same launch
    Play(3);
    EXPECT_EQ(Missions().CheckComplete(), 1);
    Missions().CheckResetMission();
    EXPECT_EQ(Slot(0).missionObject, lists.day1[0]);
    EXPECT_TRUE(Slot(0).IsComplete());
    Play(3);
    EXPECT_EQ(Missions().CheckComplete(), 0);
    Missions().CheckResetMission();
    EXPECT_FALSE(Slot(0).IsComplete());
    EXPECT_EQ(Slot(0).dayTimer, "12/28/2026 00:00:00");
}

TEST_F(MissionManagerTest, MissionsStoredWithoutTheirSourceRestoreTheMissionEachSlotWasGiven) {
    // Day 3's missions, stored as the keys the described format has: no source, no paid flag.
    for (int day = 0; day < 3; ++day) {
        if (day == 0) {
            Load();
        } else {
            RestartNextDay();
        }
    }
    ASSERT_EQ(Targets(), (std::vector<int>{21, 22, 23}));
    Play(4);
    const int exp = Score().Exp();
    for (int i = 0; i < MissionManager::SlotCount; ++i) {
        PlayerPrefs::DeleteEncryptedKey(MissionManager::SlotKey(MissionManager::MissionSourceKey, i));
        PlayerPrefs::DeleteEncryptedKey(MissionManager::SlotKey(MissionManager::MissionCompleteKey, i));
    }
    PlayerPrefs::DeleteEncryptedKey(MissionManager::MissionLastDayKey);
    PlayerPrefs::Save();
    Restart();
    EXPECT_EQ(Targets(), (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(Values(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Score().Exp(), exp);
    // The next day counts as it did.
    RestartNextDay();
    EXPECT_EQ(Targets(), (std::vector<int>{31, 32, 33}));
}

TEST_F(MissionManagerTest, ACompletedMissionStaysForItsDayAndIsReplacedByTheResultScreenAfterMidnight) {
    Lists lists = Lists::Default();
    lists.day1 = {Make(Type::PlayGames, 1), Make(Type::PlayGames, 5), Make(Type::PlayGames, 5)};
    Load(lists);
    Play(3);
    EXPECT_EQ(Missions().CheckComplete(), 1);
    Missions().CheckResetMission();
    EXPECT_EQ(Slot(0).missionObject, lists.day1[0]);
    clock.Advance(engine::TimeSpan::FromHours(15));  // past midnight, same launch
    Missions().CheckResetMission();
    EXPECT_EQ(Slot(0).missionObject, lists.day1[0]);  // the day number of this launch is still 1
    EXPECT_EQ(Slot(0).dayTimer, "12/28/2026 00:00:00");
    EXPECT_EQ(Slot(0).value, 0);
    EXPECT_FALSE(Slot(0).IsComplete());
    EXPECT_EQ(DayCount(), 2);
    // The slots that were not complete keep their mission and progress until the next start.
    EXPECT_EQ(Slot(1).dayTimer, "12/27/2026 00:00:00");
    EXPECT_EQ(Slot(1).value, 1);
    Restart(lists);
    EXPECT_EQ(Slot(1).value, 0);
    EXPECT_EQ(Slot(1).dayTimer, "12/28/2026 00:00:00");
    EXPECT_EQ(DayCount(), 2);
}

TEST_F(MissionManagerTest, ASkipGivesAPoolMissionNoSlotHoldsAndPaysOnlyForAnUnfinishedOne) {
    Lists lists = Lists::Default();
    lists.day1 = {Make(Type::PlayGames, 1, 40), Make(Type::PlayGames, 9, 70), Make(Type::PlayGames, 9)};
    Load(lists);
    const int exp = Score().Exp();
    Missions().RewardResetMission(1);
    EXPECT_EQ(Score().Exp(), exp + 70);
    EXPECT_GE(Slot(1).key, 3);  // indexes 0 to 2 are held by the day list's slots
    EXPECT_EQ(Slot(1).missionObject, lists.pool[static_cast<size_t>(Slot(1).key)]);
    EXPECT_TRUE(PlayerPrefs::LoadEncryptedBool(MissionManager::SlotKey(MissionManager::MissionResetKey, 1), false));
    EXPECT_EQ(DayCount(), 1);
    const int skipped = Slot(1).key;
    Restart(lists);
    EXPECT_EQ(Slot(1).key, skipped);
    EXPECT_EQ(Slot(1).missionObject, lists.pool[static_cast<size_t>(skipped)]);

    Play(2);
    EXPECT_EQ(Missions().CheckComplete(), 1);
    const int paid = Score().Exp();
    Missions().RewardResetMission(0);
    EXPECT_EQ(Score().Exp(), paid);
    EXPECT_NE(Slot(0).key, skipped);
    EXPECT_FALSE(Slot(0).IsComplete());
}

TEST_F(MissionManagerTest, DamagedStoredMissionsAreReportedAndTheRestIsKept) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::vector<int> values;
        const char* message;
    };
    const std::string index1 = MissionManager::SlotKey(MissionManager::MissionObjectKey, 1);
    const std::string value2 = MissionManager::SlotKey(MissionManager::MissionValueKey, 2);
    const std::vector<Case> cases = {
        {"an index that is no number",
         [&] { PlayerPrefs::SetEncryptedString(index1, "x1"); },
         {1, 0, 1},
         "is not a number"},
        {"an index of no authored mission",
         [&] { PlayerPrefs::SetEncryptedInt(index1, 42); },
         {1, 0, 1},
         "is none of the authored missions"},
        {"progress that does not decipher",
         [&] { engine::PreferenceStore::SetString(PlayerPrefs::Cipher().EncryptString(value2), "%%plain%%"); },
         {1, 1, 0},
         "cannot be deciphered"},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Restart();
        Play(4);
        c.damage();
        PlayerPrefs::Save();
        engine::LogCapture log;
        Restart();
        EXPECT_TRUE(log.Contains(c.message)) << c.name;
        // The damaged slot starts again with its day's mission; the others keep theirs and their progress.
        EXPECT_EQ(Targets(), (std::vector<int>{11, 12, 13})) << c.name;
        EXPECT_EQ(Values(), c.values) << c.name;
        EXPECT_EQ(DayCount(), 1) << c.name;
    }
}

}  // namespace

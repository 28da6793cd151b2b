/*
 * Runs the tournament inside a real scene with the state machine and the stores, and moves a fake
 * clock to reach its time limits. Load starts the program and brings it to Title, PlayRound walks
 * the states of one match, and Restart discards the objects but keeps the data directory, so what
 * is still there afterwards was read from storage. Analytics events and prize numbers gather in
 * the fixture across restarts, so a case can compare the whole sequence.
 */
#include "progression/tournament/tournament_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/storage/preference_store.h"
#include "engine/time/date_time.h"
#include "engine/time/time.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/key_value_store.h"
#include "framework/storage/key_value_store_repository.h"
#include "framework/storage/player_prefs.h"
#include "framework/storage/test_storage.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/analytics_test_support.h"

namespace {

using S = StateManager;
using Corvane::Analytics::AnalyticsManager;
using Corvane::Analytics::EventValue;
using Corvane::Analytics::testing::RecordingAdapter;
using Corvane::IOUtility::PlayerPrefs;
using Corvane::Storages::KeyValueStore;
using engine::DateTime;
using engine::TimeSpan;

// The state machine, the settings, the score keeper and the tournament in a scene of their own, on a clock that
// stands still unless the case moves it; two prize skins.
class TournamentManagerTest : public ::testing::Test {
  public:
    // The state machine, the score keeper and the other services are shared by the whole process,
    // so each case clears them before it starts as well as after it ends.
    TournamentManagerTest() { Clean(); }
    ~TournamentManagerTest() override {
        // The scene goes first, so that its components can drop their subscriptions before the
        // state machine they listen to is reset.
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
        AnalyticsManager::ResetInstance();
    }

    struct World {
        engine::Scene scene;
        engine::Loop loop{scene};
    };

    // Starts the program over the data directory as it stands and lets it reach Title.
    void Load() {
        world = std::make_unique<World>();
        // Objects created between BeginLoad and FinishLoad wake together, so the prize list and
        // the prize subscriber are in place before the tournament loads its data.
        world->scene.BeginLoad();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
        auto& keeper = engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        keeper.player = &engine::GameObject::Create("Player");
        auto& tournament = engine::GameObject::Create("TournamentManager").AddComponent<TournamentManager>();
        tournament.SpecialRewards = {std::make_shared<SkinData>(), std::make_shared<SkinData>()};
        tournament.OnGetSpecialReward.Subscribe([this](int index) { prizes.push_back(index); });
        world->scene.FinishLoad();
        AnalyticsManager::Instance().AddAdapter(events);
        // This frame gives Start its turn, which subscribes to the states; without it the shift to
        // Title would not reach CheckState.
        world->loop.Frame(1.0f / 60);
        // Since Title runs CheckState, expectations after Load or Restart describe the tournament
        // after its time checks, not just the stored values.
        S::Instance().ShiftTo(S::Title);
    }
    void Restart() {
        world.reset();
        StateManager::ResetForTests();
        ScoreManager::ResetForTests();
        AnalyticsManager::ResetInstance();
        // The stores held in memory are dropped here, and the preferences below, so that Load has
        // to read the data directory again. The clock is not reset, which lets a case set the time
        // of the next start before calling Restart.
        Corvane::Storages::KeyValueStoreRepository::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        engine::PreferenceStore::ResetForTests();
        LangLocalizer::ResetForTests();
        Load();
    }

    static TournamentManager& Tournament() { return TournamentManager::Instance(); }
    static void Shift(S::State& state) { S::Instance().ShiftTo(state); }
    // A round from the tournament screen, won or lost, then back through the result to the title.
    void PlayRound(bool win) {
        Shift(S::TournamentUI);
        Shift(S::Matching);
        // Called only after Matching, which clears the tournament flag; any earlier and the win or
        // loss below would be ignored.
        Tournament().StartBattle();
        Shift(S::CountDown);
        Shift(S::Game);
        Shift(win ? S::Success : S::LosePlayer);
        Shift(S::Result);
        Shift(S::Back);
    }
    // The tournament's own events among everything the match sends.
    std::vector<Corvane::Analytics::testing::ReceivedEvent> TournamentEvents() const {
        std::vector<Corvane::Analytics::testing::ReceivedEvent> own;
        // A search limited to position 0 is a test for a prefix: "tournament_end" passes, a name
        // with that text further in does not.
        for (const auto& e : events->received)
            if (e.name.rfind("tournament_", 0) == 0)
                own.push_back(e);
        return own;
    }
    std::vector<std::string> TournamentEventNames() const {
        std::vector<std::string> names;
        for (const auto& e : TournamentEvents())
            names.push_back(e.name);
        return names;
    }
    // Keeps the clock's current date and replaces only the time, so after a day's advance At(10,
    // 0) means ten o'clock on the new day. It can also move the clock back.
    void At(int hour, int minute) { clock.SetNow(clock.Current().Date() + TimeSpan::FromHours(hour) +
                                                 TimeSpan::FromMinutes(minute)); }

    // Members are destroyed in reverse order, so the storage and the clock, declared first,
    // outlive the scene that uses them.
    Corvane::Storages::TestStorage storage;
    engine::FakeClock clock{DateTime(2026, 12, 27, 9, 0, 0)};
    std::shared_ptr<RecordingAdapter> events = std::make_shared<RecordingAdapter>();
    std::vector<int> prizes;
    std::unique_ptr<World> world;
};

TEST_F(TournamentManagerTest, TheFirstStartOpensRoundOneWithAStartADayAheadSoTheWindowCannotCloseIt) {
    Load();
    EXPECT_EQ(Tournament().currentRound, 1);
    EXPECT_FALSE(Tournament().isFinished);
    EXPECT_EQ(Tournament().StartTime, DateTime(2026, 12, 28, 9, 0, 0));
    EXPECT_TRUE(PlayerPrefs::LoadEncryptedBool(TournamentManager::ResetKey, false));
    At(23, 59);
    // Nothing fires although the day is nearly over: round 1 has not started, so the window is not
    // asked, and the start's date is tomorrow, so there is no daily reset.
    EXPECT_FALSE(Tournament().CheckState());
    EXPECT_FALSE(Tournament().isFinished);
}

TEST_F(TournamentManagerTest, TheStartIsStoredAsItsUtcTicksWithTheLocalFlagAndReadBackInTheZoneInForce) {
    // A device in UTC+9.
    engine::Clock::Set([this] { return clock.Current(); }, TimeSpan::FromHours(9));
    Load();
    At(10, 0);
    PlayRound(true);
    const DateTime start(2026, 12, 27, 10, 0, 0);
    const int64_t stored = KeyValueStore::Get(TournamentManager::Keys::StoreName).Get<int64_t>("starttime");
    EXPECT_EQ(stored, start.ToLocalBinary(TimeSpan::FromHours(9)));
    // The shift leaves the top two bits of the value, which hold the kind of date; binary 10
    // stands for local time.
    EXPECT_EQ(static_cast<uint64_t>(stored) >> 62, 2u) << "the local kind";
    Restart();
    EXPECT_EQ(Tournament().StartTime, start);
    EXPECT_EQ(Tournament().currentRound, 2);
    // The same stored instant on a device moved to UTC+1 is eight hours earlier there.
    engine::Clock::Set([this] { return clock.Current(); }, TimeSpan::FromHours(1));
    Restart();
    // 10:00 at UTC+9 is 01:00 UTC, which reads 02:00 at UTC+1. The check at Title finds that
    // window long over and finishes the tournament, but it does not touch StartTime.
    EXPECT_EQ(Tournament().StartTime, DateTime(2026, 12, 27, 2, 0, 0));
}

TEST_F(TournamentManagerTest, AllRoundsMustBePlayedWithinThirtyMinutesOfTheFirstStart) {
    Load();
    At(10, 0);
    PlayRound(true);
    At(10, 10);
    // A second round at 10:10 must not move the start; if it did, the window would still be open
    // at 10:30 and the check below would fail.
    PlayRound(true);
    At(10, 20);
    PlayRound(true);
    At(10, 29);
    // Together with the check one minute later this pins the limit: 10:29 is inside the window,
    // 10:30 is not.
    EXPECT_FALSE(Tournament().CheckState());
    EXPECT_EQ(Tournament().currentRound, 4);
    EXPECT_FALSE(Tournament().isFinished);
    At(10, 30);
    EXPECT_TRUE(Tournament().CheckState());
    EXPECT_TRUE(Tournament().isFinished);
    // Three wins led to round 4, and closing the window does not change the number.
    EXPECT_EQ(Tournament().currentRound, 4);
    // Three pairs and nothing more: a tournament ended by the window sends no event of its own.
    EXPECT_EQ(TournamentEventNames(), (std::vector<std::string>{"tournament_start", "tournament_end", "tournament_start",
                                                         "tournament_end", "tournament_start", "tournament_end"}));
    // A start event carries the round alone, an end event the round and whether it was won.
    EXPECT_EQ(TournamentEvents()[0].values, (std::vector<EventValue>{1}));
    EXPECT_EQ(TournamentEvents()[5].values, (std::vector<EventValue>{3, true}));
}

TEST_F(TournamentManagerTest, ALostRoundEndsTheTournamentUntilTheFirstCheckOfTheNextCalendarDay) {
    // Set before Load, so the first-run start is also reckoned from this day; round 1 then
    // replaces it with 20:00 on 30 January.
    clock.SetNow(DateTime(2027, 1, 30, 9, 0, 0));
    Load();
    At(20, 0);
    PlayRound(true);
    PlayRound(true);
    PlayRound(false);
    EXPECT_TRUE(Tournament().isFinished);
    EXPECT_EQ(Tournament().currentRound, 3);
    EXPECT_EQ(TournamentEvents().back().values, (std::vector<EventValue>{3, false}));
    // Two days on: the first of a month.
    clock.SetNow(DateTime(2027, 2, 1, 0, 5, 0));
    // The day of the month falls from 30 to 1, so the reset at Title comes only if whole dates are
    // compared.
    Restart();
    EXPECT_FALSE(Tournament().isFinished);
    EXPECT_EQ(Tournament().currentRound, 1);
}

TEST_F(TournamentManagerTest, AMatchLeftByClosingTheGameCountsAsLostAtTheNextStartAndReportsNothing) {
    Load();
    Shift(S::TournamentUI);
    Shift(S::Matching);
    Tournament().StartBattle();
    // Drops the start event of the abandoned match, so that the list holds only what comes after
    // the restart.
    events->received.clear();
    Restart();
    // The clock has not moved, so the daily reset cannot reopen the tournament and hide the loss.
    EXPECT_TRUE(Tournament().isFinished);
    EXPECT_FALSE(Tournament().isBattling);
    EXPECT_TRUE(TournamentEvents().empty());
}

TEST_F(TournamentManagerTest, ANormalMatchFromTheTitleLeavesTheTournamentAlone) {
    Load();
    PlayRound(true);  // round 1 won
    // The won round left the tournament flag set. This shift clears it, and as StartBattle is not
    // called again, the loss below is not counted.
    Shift(S::Matching);
    Shift(S::CountDown);
    Shift(S::Game);
    Shift(S::LosePlayer);
    EXPECT_EQ(Tournament().currentRound, 2);
    EXPECT_FALSE(Tournament().isFinished);
    EXPECT_FALSE(Tournament().isTournamentBattle);
}

TEST_F(TournamentManagerTest, ARestartedTournamentStaysOpenUntilItsFirstRoundStartsWhateverTheWindowSays) {
    Load();
    At(10, 0);
    PlayRound(false);
    At(11, 0);
    // The start is still 10:00, so its window ended at 10:30, yet the check at 11:00 finds nothing
    // to close because round 1 counts as not started.
    Tournament().Refresh();
    EXPECT_FALSE(Tournament().CheckState());
    // Shows that the exemption rests on stored values and holds after a new start too.
    Restart();
    At(15, 0);
    EXPECT_FALSE(Tournament().CheckState());
    EXPECT_FALSE(Tournament().isFinished);
    EXPECT_EQ(Tournament().currentRound, 1);
    // Its round 1 starts the window again.
    PlayRound(true);
    // Round 1 was started at 15:00, so the new window ended at 15:30.
    At(15, 31);
    EXPECT_TRUE(Tournament().CheckState());
    EXPECT_TRUE(Tournament().isFinished);
}

TEST_F(TournamentManagerTest, AWonPrizeOutlivesMidnightUntilClaimedAndEachClaimGivesTheNextPrizeThenExperience) {
    Load();
    auto winAll = [&] {
        // The clock stands still during the five rounds, so the window cannot close between them.
        At(10, 0);
        for (int r = 0; r < TournamentManager::RoundCount; ++r)
            PlayRound(true);
        EXPECT_EQ(Tournament().currentRound, 6);
        EXPECT_TRUE(Tournament().isVictoryTournament());
        EXPECT_TRUE(Tournament().isFinished);
    };
    winAll();
    clock.Advance(TimeSpan::FromDays(1));
    // The check at Title sees a later date than the start's, but the unclaimed prize holds the
    // reset back.
    Restart();
    EXPECT_TRUE(Tournament().isVictoryTournament()) << "the claim waits past midnight";
    // The claim is what releases the held reset, so the very next check goes back to round 1.
    Tournament().GetReward();
    EXPECT_EQ(prizes, (std::vector<int>{1}));
    EXPECT_TRUE(Tournament().isStillGetReward);
    EXPECT_TRUE(Tournament().CheckState()) << "claimed: the day's reset comes at once";
    EXPECT_EQ(Tournament().currentRound, 1);

    winAll();
    Tournament().GetReward();
    EXPECT_EQ(prizes, (std::vector<int>{1, 2}));

    clock.Advance(TimeSpan::FromDays(1));
    // The second prize has been claimed already, so this time the new day resets at the first
    // check.
    EXPECT_TRUE(Tournament().CheckState());
    winAll();
    // Read after the five wins, so that only what the claim pays is measured.
    const int exp = ScoreManager::Instance().Exp();
    Shift(S::TournamentUI);
    Tournament().GetReward();
    EXPECT_EQ(prizes, (std::vector<int>{1, 2})) << "no prize skin left";
    EXPECT_EQ(ScoreManager::Instance().Exp(), exp + TournamentManager::RewardExp);
    EXPECT_EQ(S::Current(), &S::RouletteUI);
    // The index stops at the number of prize skins, so later claims pay experience as well.
    EXPECT_EQ(Tournament().specialRewardClearedIndex, 2);
    Restart();
    EXPECT_EQ(Tournament().specialRewardClearedIndex, 2);
    // The restart falls on the day of the win, so no daily reset clears the claim, and the stored
    // flag is seen as it was saved.
    EXPECT_TRUE(Tournament().isStillGetReward);
}

}  // namespace

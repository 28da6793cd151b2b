/*
 * Drives ScoreManager through the state machine and checks how a match turns into experience,
 * rank, victory rate, match length, stored statistics and analytics events. The fixture builds a
 * scene for each test, and the Play helpers walk the states in order, reporting knock-outs, falls
 * and wins straight to ScoreManager. The managers are shared by the whole process, so they are
 * reset before and after a test. Restart discards the scene and the stores in memory and loads
 * again, which separates saved values from those that lived only in memory.
 */
#include "match/progress/score_manager.h"

#include "engine/ui/text.h"
#include "engine/ui/rect_transform.h"
#include "match/progress/first_place_counter.h"

#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/time/time.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/key_value_store.h"
#include "framework/storage/key_value_store_repository.h"
#include "framework/storage/test_storage.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/analytics_test_support.h"

namespace {

using S = StateManager;
using Corvane::Analytics::AnalyticsManager;
using Corvane::Analytics::EventValue;
using Corvane::Analytics::testing::RecordingAdapter;

constexpr int kPlayers = 6;  // the human and five bots

// The state machine, the settings, the score keeper, the human and its opponents, in a scene of their own.
class ScoreManagerTest : public ::testing::Test {
protected:
    // Members are initialised before this body, so the storage and the recorder already exist.
    // Clean comes before AddAdapter because it resets the analytics manager, and Load comes last
    // so that events sent while loading are recorded too.
    ScoreManagerTest() {
        Clean();
        AnalyticsManager::Instance().AddAdapter(recorder);
        Load();
    }
    // The scene goes first, so its components are torn down before the shared state beneath them
    // is reset.
    ~ScoreManagerTest() override {
        world.reset();
        Clean();
    }

    static void Clean() {
        StateManager::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        engine::Platform::Reset();
        engine::Time::Reset();
        Corvane::SettingsObjects::ResetAll();
        AnalyticsManager::ResetInstance();
        LangLocalizer::ResetForTests();
    }

    // The loop is constructed from the scene, so the scene must be declared first. The plain
    // pointers own nothing and are replaced with the World.
    struct World {
        engine::Scene scene;
        engine::Loop loop{scene};
        engine::GameObject* human = nullptr;
        std::vector<engine::GameObject*> bots;
        FirstPlaceCounter* counter = nullptr;
    };

    // Builds the scene, as a start of the program does, and lets it reach Title.
    void Load() {
        world = std::make_unique<World>();
        world->scene.BeginLoad();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
        auto& keeper = engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        auto& counterObject = engine::GameObject::Create<engine::RectTransform>("FirstPlaceCounter");
        world->counter = &counterObject.AddComponent<FirstPlaceCounter>();
        world->counter->firstPlaceCounter = &counterObject.AddComponent<engine::Text>();
        world->human = &engine::GameObject::Create("Player");
        keeper.player = world->human;
        for (int i = 1; i < kPlayers; ++i) {
            world->bots.push_back(&engine::GameObject::Create("Bot" + std::to_string(i)));
        }
        world->scene.FinishLoad();
        world->loop.Frame(1.0f / 60);
        S::Instance().ShiftTo(S::Title);
    }

    // The next run of the program over the same data directory.
    void Restart() {
        world.reset();
        StateManager::ResetForTests();
        // Without this the next Load could be served from stores still in memory, and an unsaved
        // value would seem to survive. Unlike Clean, Restart leaves the settings objects and the
        // analytics adapters alone.
        Corvane::Storages::KeyValueStoreRepository::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        Load();
    }

    static ScoreManager& Score() { return ScoreManager::Instance(); }
    static SettingManager& Settings() { return SettingManager::Instance(); }

    // One match from the title screen to the result screen: the human finishes at order (1 wins), having knocked
    // out kills characters.
    void PlayUntilResult(int order, int kills, const std::function<void()>& duringGame = {}) {
        for (S::State* s : {&S::Matching, &S::CountDown, &S::Game}) S::Instance().ShiftTo(*s);
        for (int k = 0; k < kills; ++k) Score().OnKillPlayer();
        // Runs after the countdown, which clears per-match values, and before anyone falls.
        if (duringGame) duringGame();
        // Bots fall first, from the last place up, then the human when it loses.
        const int botsOut = order == 1 ? kPlayers - 1 : kPlayers - order;
        // The order must be 1 to 6. For order 5 one bot falls before the human, which makes it
        // fifth of six; for order 1 all five bots fall. Order 0 would index past the last bot.
        for (int b = 0; b < botsOut; ++b) Score().OnDeadPlayer(*world->bots[static_cast<size_t>(b)], kPlayers);
        if (order == 1) {
            Score().OnWonPlayer(*world->human);
            S::Instance().ShiftTo(S::Success);
        } else {
            Score().OnDeadPlayer(*world->human, kPlayers);
            S::Instance().ShiftTo(S::LosePlayer);
        }
        S::Instance().ShiftTo(S::Result);
    }
    // Leaves through Back so that the next match can start; PlayUntilResult stops at Result for
    // checks made there.
    void Play(int order, int kills = 0, const std::function<void()>& duringGame = {}) {
        PlayUntilResult(order, kills, duringGame);
        S::Instance().ShiftTo(S::Back);
    }

    std::shared_ptr<RecordingAdapter> recorder = std::make_shared<RecordingAdapter>();
    Corvane::Storages::TestStorage storage;
    std::unique_ptr<World> world;
    engine::rx::CompositeDisposable subs;
};

// A win is worth 100, so 2 knock-outs give (100 + 20 + 10) x 2 = 260. An unknown order is worth 1,
// like the places from 9 on.
TEST_F(ScoreManagerTest, AMatchEarnsExperienceByPlaceAndKnockOuts) {
    struct Case {
        int order;
        int kills;
        int exp;
    };
    // (experience of the order + kills x 10 + 10) x 2; orders from 9 on are worth 1.
    for (const Case& c : {Case{1, 2, 260}, Case{5, 1, 70}, Case{8, 0, 26}, Case{9, 0, 22}, Case{12, 3, 82},
                          Case{ScoreManager::OrderNotKnown, 0, 22}}) {
        EXPECT_EQ(ScoreManager::CalcExp(c.kills, c.order), c.exp) << c.order;
    }
    // In this mode a win is worth 20 and a knock-out 3: (20 + 2 x 3 + 10) x 2 = 72. Order 8 drops
    // from 3 to 1, giving (1 + 10) x 2 = 22.
    SetTuningValue(Settings(), "enable_daily_mission_second", true);
    Score().ResetRankExp();
    EXPECT_EQ(ScoreManager::CalcExp(2, 1), 72);
    EXPECT_EQ(ScoreManager::CalcExp(0, 8), 22);
}

// Ranks count from 0, so rank 4 is the fifth bronze step. prevRank holds the rank from before the
// match.
TEST_F(ScoreManagerTest, AFirstMatchLostInFifthPlaceLeavesTheRankAtBronzeFive) {
    Play(5, 1);
    EXPECT_EQ(Score().currentExp, 70);
    EXPECT_EQ(Score().Exp(), 70);
    EXPECT_EQ(Score().Rank(), 4);
    EXPECT_EQ(Score().RankName(), "bronze");
    EXPECT_EQ(Score().prevRank, 0);
}

// The subscription delivers the current rank at once, hence the leading 0, and then one value per
// change: the jump from 5 to 36 is a single event.
TEST_F(ScoreManagerTest, ExperienceRaisesTheRankAcrossTierBoundariesAndIntoTheOpenEndedTier) {
    std::vector<int> ranks;
    Score().OnUpdateRank().Subscribe([&](int r) { ranks.push_back(r); }).AddTo(subs);
    Score().AddLotteryExp(90);
    Score().AddLotteryExp(70);  // 160: past bronze's last step into silver
    EXPECT_EQ(Score().Rank(), 5);
    EXPECT_EQ(Score().GetRankEnum(), ScoreManager::Rank::Silver);
    // Several steps at once, past the top tier's first rank (which shares the last legend threshold) into its second.
    Score().AddLotteryExp(44950 - 160);
    EXPECT_EQ(Score().Rank(), 36);
    EXPECT_EQ(Score().RankName(), "mythic");
    // Rank 36 begins at 44950 and each later rank takes 4000 more, so 3999 change nothing, one
    // more point gives 37, and another 40000 give 47.
    Score().AddLotteryExp(3999);
    EXPECT_EQ(Score().Rank(), 36);
    Score().AddLotteryExp(1);
    EXPECT_EQ(Score().Rank(), 37);
    Score().AddLotteryExp(4000 * 10);
    EXPECT_EQ(Score().Rank(), 47);
    EXPECT_EQ(Score().GetRankEnum(), ScoreManager::Rank::Mythic);
    EXPECT_EQ(ranks, (std::vector<int>{0, 4, 5, 36, 37, 47}));
}

// The mode changes the thresholds, not the experience: the same 100 points are rank 5 by default
// but rank 1 here, where leaving rank 0 takes all 100.
TEST_F(ScoreManagerTest, TheSecondMissionModeDerivesTheRankAgainAndItMayGoDown) {
    Score().AddLotteryExp(100);
    EXPECT_EQ(Score().Rank(), 5);
    SetTuningValue(Settings(), "enable_daily_mission_second", true);
    Score().ResetRankExp();
    EXPECT_EQ(Score().Rank(), 1);
    EXPECT_EQ(ScoreManager::GetTotalRequreExp(0), 100);
}

// Until the window is full, the divisor is the number of matches played: (0 x 3 + 1) / 4 = 0.25.
// Only first place counts as a victory, so order 2 adds nothing.
TEST_F(ScoreManagerTest, TheVictoryRateIsAMovingAverageOverTheWindow) {
    std::vector<float> rates;
    for (int order : {4, 2, 6, 1}) {
        Play(order);
        rates.push_back(Score().VictoryRate);
    }
    EXPECT_EQ(rates, (std::vector<float>{0, 0, 0, 0.25f}));
    // With a window of 2, each match weighs half.
    SetTuningValue(Settings(), "victory_rate_dilution_count", 2);
    // 0.25 x 1/2 + 1 x 1/2 = 0.625; PrevRate keeps the value from before this match.
    Play(1);
    EXPECT_FLOAT_EQ(Score().VictoryRate, 0.625f);
    EXPECT_FLOAT_EQ(Score().PrevRate, 0.25f);
}

// A window of one makes the rate the last result alone; 0 itself could not serve as a divisor.
TEST_F(ScoreManagerTest, AWindowBelowOneMatchCountsAsOne) {
    Play(3);
    SetTuningValue(Settings(), "victory_rate_dilution_count", 0);
    Play(1);
    EXPECT_EQ(Score().VictoryRate, 1.0f);
    SetTuningValue(Settings(), "victory_rate_dilution_count", -4);
    Play(2);
    EXPECT_EQ(Score().VictoryRate, 0.0f);
}

TEST_F(ScoreManagerTest, TheMatchLengthGrowsAfterABadLossAndShrinksAfterAWin) {
    struct Case {
        int length;
        int order;
        int after;
    };
    // The step is 5, held within 40 to 60: fourth place or worse lengthens, second and third
    // change nothing, a win shortens. So 58 + 5 stops at 60 and 42 - 5 at 40. Each case sets its
    // own starting length.
    for (const Case& c : {Case{60, 6, 60}, Case{45, 4, 50}, Case{58, 5, 60}, Case{45, 3, 45}, Case{45, 2, 45},
                          Case{40, 1, 40}, Case{60, 1, 55}, Case{42, 1, 40}}) {
        Settings().RPTimeSetting.SetValue(c.length);
        Play(c.order);
        EXPECT_EQ(Settings().TimeOfOnePlayNew(), c.after) << c.length << " " << c.order;
        EXPECT_EQ(Score().PrevTimeOfOnePlay, c.length);
    }
    SetTuningValue(Settings(), "use_dynamic_time_of_one_play", false);
    Settings().RPTimeSetting.SetValue(50);
    Play(6);
    Play(1);
    EXPECT_EQ(Settings().TimeOfOnePlayNew(), 50);
}

// Several awards may follow one win, so the count must rise with the match and not with each call
// that adds experience, be it at Result or after Back.
TEST_F(ScoreManagerTest, AWinCountsOneFirstPlaceHoweverManyAwardsFollow) {
    Score().AddRewardExp(2000);  // before any match the order is not known
    EXPECT_EQ(Score().TopCount(), 0);
    PlayUntilResult(1, 0);
    EXPECT_EQ(Score().TopCount(), 1);
    Score().AddExtExp(2);
    S::Instance().ShiftTo(S::Back);
    Score().AddDailyMissionExp(30);
    Score().AddRewardExp(2000);
    EXPECT_EQ(Score().TopCount(), 1);
    Play(1);
    EXPECT_EQ(Score().TopCount(), 2);
    Play(2);
    Score().AddDailyMissionExp(30);
    EXPECT_EQ(Score().TopCount(), 2);
}

TEST_F(ScoreManagerTest, AWinStillCountsWhenTheLotteryAddsTheExperience) {
    SetTuningValue(Settings(), "enable_daily_mission_second", true);
    SetTuningValue(Settings(), "enable_result_lottery", true);
    Score().ResetRankExp();
    PlayUntilResult(1, 1);
    // With the lottery on, the result only works the points out: currentExp holds 66 while the
    // total waits for AddLotteryExp. The win is counted regardless.
    EXPECT_EQ(Score().Exp(), 0);
    EXPECT_EQ(Score().currentExp, (20 + 3 + 10) * 2);
    EXPECT_EQ(Score().TopCount(), 1);
    Score().AddLotteryExp(Score().currentExp);
    EXPECT_EQ(Score().Exp(), 66);
}

TEST_F(ScoreManagerTest, ExtraExperienceIsAWholeMultipleOfTheLastMatch) {
    Play(6, 0);  // (10 + 10) x 2 = 40
    Play(6, 1);  // (10 + 10 + 10) x 2 = 60
    EXPECT_EQ(Score().currentExp, 60);
    const int before = Score().Exp();
    // Only the part beyond the points already given is added and returned: factor 3 gives 60 x (3
    // - 1) = 120. A factor of 1.5 counts as 1 and adds nothing. The base stays the last match's
    // 60, not the total of 100.
    EXPECT_EQ(Score().AddExtExp(1.5f), 0);
    EXPECT_EQ(Score().AddExtExp(3), 120);
    EXPECT_EQ(Score().AddExtExp(2), 60);
    EXPECT_EQ(Score().Exp(), before + 180);
}

// Signed overflow is undefined in C++, so the sum has to be limited before it passes the maximum,
// here by 90.
TEST_F(ScoreManagerTest, ExperienceAtTheIntMaximumStaysThereInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Score().AddRewardExp(kMax - 10);
    Score().AddRewardExp(100);
    EXPECT_EQ(Score().Exp(), kMax);
    Score().AddCoin(kMax);
    Score().AddCoin(kMax);
    EXPECT_EQ(Score().CoinCount(), kMax);
}

TEST_F(ScoreManagerTest, TheResultSendsTheGameResultAndThePlayerStatus) {
    Settings().RPTimeSetting.SetValue(50);
    Play(3, 2);
    // Drops the events of the first match, so exactly one of each kind is expected.
    recorder->received.clear();
    PlayUntilResult(1, 1);
    auto named = [&](const std::string& name) {
        std::vector<std::vector<EventValue>> found;
        for (const auto& e : recorder->received) {
            if (e.name == name) found.push_back(e.values);
        }
        return found;
    };
    // play count 2, 0 s, 1 knock-out, first, rank before, rate before, length before
    EXPECT_EQ(named("game_result"), (std::vector<std::vector<EventValue>>{{2, 0, 1, 1.0f, 5, 0.0f, 50}}));
    // This event carries the state after the match, one win in two, while game_result carries the
    // rank, rate and length from before it.
    EXPECT_EQ(named("player_status"),
              (std::vector<std::vector<EventValue>>{{2, Score().Exp(), Score().Rank(), 0.5f}}));
}

TEST_F(ScoreManagerTest, TheFinishingOrderIsKeptOncePerCharacter) {
    std::vector<std::string> names;
    Score().OnAddPlayerName.AddListener([&](engine::GameObject& c) { names.push_back(c.name()); });
    for (S::State* s : {&S::Matching, &S::CountDown, &S::Game}) S::Instance().ShiftTo(*s);
    EXPECT_EQ(Score().playerOrder, ScoreManager::OrderNotKnown);
    Score().OnDeadPlayer(*world->bots[0], kPlayers);
    // The repeated report must be ignored; if it counted, the human would come fourth instead of
    // fifth.
    Score().OnDeadPlayer(*world->bots[0], kPlayers);
    Score().OnDeadPlayer(*world->human, kPlayers);
    EXPECT_EQ(Score().playerOrder, 5);
    EXPECT_EQ(names, (std::vector<std::string>{"Bot1", "Player"}));
    EXPECT_EQ(Score().OrderOfName().size(), 2u);
}

TEST_F(ScoreManagerTest, StatisticsOutliveARestartAndCoinsDoNot) {
    EXPECT_EQ(Score().BestOrder, 10);
    Score().SaveScore();  // before any match: no best order is written
    EXPECT_FALSE(Corvane::Storages::KeyValueStore::Get(ScoreManager::StoreName).HasKey(ScoreManager::Keys::bestOrder));

    for (S::State* s : {&S::Matching, &S::CountDown, &S::Game}) S::Instance().ShiftTo(*s);
    Score().OnKillPlayer();
    Score().OnKillPlayer();
    Score().OnRun(12.5f);
    Score().OnBlowingOtherPlayer(7.5f, 7.5f);
    // The shorter blow with a negative second argument leaves both the largest and the total
    // distance at 7.5.
    Score().OnBlowingOtherPlayer(3.0f, -1.0f);
    Score().ObserveSnowballSizeRate(2.5f);
    Score().ObserveSnowballSizeRate(1.5f);
    Score().AddCoin(50);
    // Three bots fall first, so the human finishes third. The later fifth place and win make the
    // rate 1/3.
    for (int b = 0; b < kPlayers - 3; ++b) Score().OnDeadPlayer(*world->bots[static_cast<size_t>(b)], kPlayers);
    Score().OnDeadPlayer(*world->human, kPlayers);
    S::Instance().ShiftTo(S::LosePlayer);
    S::Instance().ShiftTo(S::Result);
    S::Instance().ShiftTo(S::Back);
    Play(5);
    Play(1);
    const int exp = Score().Exp();

    Restart();
    EXPECT_EQ(Score().Exp(), exp);
    EXPECT_EQ(Score().Rank(), ScoreManager::GetRankFromExp(exp));
    EXPECT_EQ(Score().BestOrder, 1);
    EXPECT_EQ(Score().TopCount(), 1);
    EXPECT_EQ(Score().TotalKillCount(), 2);
    EXPECT_FLOAT_EQ(Score().TotalRunLength(), 12.5f);
    EXPECT_FLOAT_EQ(Score().MaxBlowDistance(), 7.5f);
    EXPECT_FLOAT_EQ(Score().TotalBlowDistance(), 7.5f);
    EXPECT_FLOAT_EQ(Score().MaxSnowballSizeRate(), 2.5f);
    EXPECT_FLOAT_EQ(Score().VictoryRate, 1.0f / 3);
    EXPECT_EQ(Score().CoinCount(), 0);
}

TEST_F(ScoreManagerTest, EveryMatchIsRecordedAsStageZeroAndAsItsOwnNumber) {
    EXPECT_TRUE(Score().IsFirstPlay());
    Play(4, 2);
    EXPECT_TRUE(Score().IsFirstResult());
    Play(1, 3);
    auto& records = Corvane::StageSystem::StageScoreManager::Default();
    // This record sums up both matches, while 1 and 2 hold one match each. A record's score is its
    // number of knock-outs, hence the 3.
    auto all = records.GetScoreSet(ScoreManager::AllMatchesStage);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->playCount, 2);
    EXPECT_EQ(all->clearCount, 1);
    auto first = records.GetScoreSet(1);
    auto second = records.GetScoreSet(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->playCount, 1);
    EXPECT_EQ(first->clearCount, 0);
    EXPECT_EQ(second->playCount, 1);
    EXPECT_EQ(second->clearCount, 1);
    EXPECT_EQ(second->bestScore, 3);
    Restart();
    EXPECT_EQ(Score().PlayCount(), 2);
    EXPECT_EQ(Score().MaxKillPer1Game(), 3);
    EXPECT_FALSE(Score().IsFirstPlay());
    EXPECT_FALSE(Score().IsFirstResult());
}

TEST_F(ScoreManagerTest, TheFirstPlaceCounterShowsTheCountOnTheTitleAndResultScreens) {
    FirstPlaceCounter& counter = *world->counter;
    auto shown = [&] { return counter.gameObject().activeSelf(); };
    EXPECT_EQ(counter.firstPlaceCounter->text(), "0");
    EXPECT_TRUE(shown());
    for (S::State* s : {&S::Matching, &S::CountDown}) S::Instance().ShiftTo(*s);
    EXPECT_FALSE(shown());
    S::Instance().ShiftTo(S::Game);
    Score().OnWonPlayer(*world->human);
    S::Instance().ShiftTo(S::Success);
    S::Instance().ShiftTo(S::Result);
    EXPECT_TRUE(shown());
    EXPECT_EQ(counter.firstPlaceCounter->text(), "1");
    S::Instance().ShiftTo(S::Back);
    // Each side screen is left through Title again, to check that the counter comes back as well
    // as goes away.
    S::Instance().ShiftTo(S::SkinUI);
    EXPECT_FALSE(shown());
    S::Instance().ShiftTo(S::Title);
    EXPECT_TRUE(shown());
    S::Instance().ShiftTo(S::TournamentUI);
    EXPECT_FALSE(shown());
    S::Instance().ShiftTo(S::Title);
    EXPECT_TRUE(shown());
}

TEST_F(ScoreManagerTest, TheBestOrderKeepsTheBestAndTheLargestBallStaysStored) {
    // Observed during the game, because the same match's countdown would wipe an earlier value.
    Play(3, 0, [] { Score().ObserveSnowballSizeRate(4.0f); });
    EXPECT_EQ(Score().BestOrder, 3);
    Play(5);  // the countdown set the match's largest ball back to 0; the stored best stays
    EXPECT_EQ(Score().BestOrder, 3);
    EXPECT_EQ(Score().MaxSnowballSizeRate(), 0.0f);
    Restart();
    EXPECT_EQ(Score().BestOrder, 3);
    EXPECT_FLOAT_EQ(Score().MaxSnowballSizeRate(), 4.0f);
}

TEST_F(ScoreManagerTest, StoredValuesThatAreNotNumbersReadAsTheDefaults) {
    auto& kvs = Corvane::Storages::KeyValueStore::Get(ScoreManager::StoreName);
    kvs.Set(ScoreManager::Keys::exp, std::string("lots"));
    kvs.Set(ScoreManager::Keys::victoryRate, std::string("NaN"));
    // A valid number, yet the rank reads 0 after the restart: it follows from the experience,
    // whose unreadable text falls back to 0.
    kvs.Set(ScoreManager::Keys::rank, 30);
    kvs.Save();
    Restart();
    EXPECT_EQ(Score().Exp(), 0);
    EXPECT_EQ(Score().Rank(), 0);
    EXPECT_EQ(Score().VictoryRate, 0.0f);
}

}  // namespace

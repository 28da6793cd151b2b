// The tournament's day on the real scene, driven by pointer events on the screens' own buttons: the lobby's
// tournament button, the rounds won from the tournament screen, a lost round restarted with a rewarded ad (a
// restart that outlives leaving the screen), the final won, the prize claimed through the roulette once every prize
// skin has been given, and the next day's reset, on a clock the test moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "engine/time/date_time.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "progression/roulette/reward_full_view.h"
#include "progression/roulette/roulette_ui.h"
#include "progression/tournament/tournament_manager.h"
#include "progression/tournament/tournament_ui.h"
#include "screens/popups/active_popup.h"
#include "screens/popups/rank_up_popup.h"
#include "screens/popups/skin_popups.h"
#include "screens/result/result_ui.h"
#include "screens/title/title_ui.h"
#include "services/ads/ad_manager.h"
#include "services/ads/ad_test_support.h"
#include "services/analytics/analytics_manager.h"

namespace {

using S = StateManager;
using engine::DateTime;
using engine::TimeSpan;

class TournamentScenarioTest : public GameSceneFixture {
  protected:
    void BeforeSceneLoads() override {
        engine::Clock::Set([this] { return clock.Current(); });
        engine::Random::InitState(21);
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.0}, {"outcome", "ok"}}},
                        {"ad_mediation", {{"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", 1.0}}}});
        // Both prize skins were won on earlier days: this tournament's prize is experience and a roulette spin.
        auto& store = Store(TournamentManager::Keys::StoreName);
        store.Set(TournamentManager::Keys::SpecialRewardIdx, 2);
        store.Save();
    }
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        Corvane::Analytics::AnalyticsManager::Instance().AddAdapter(events);
        ASSERT_TRUE(WaitForState(S::Title));
        auto& ads = Corvane::Ads::AdManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return ads.IsInterstitialLoaded() && ads.IsRewardBasedVideoLoaded(); }, 30));
    }

    template <typename F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            RunFrames(1);
        return done();
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    static TournamentManager& Tournament() { return TournamentManager::Instance(); }
    static TournamentUI& Screen() { return TournamentUI::Instance(); }
    static GameRuleController& Rules() { return GameRuleController::Instance(); }
    static void KnockOut(BallHolderController& c) {
        c.LifeCount = 0;
        c.Fall();
    }
    // A rank-up popup the lobby opened on its way stands over the screens: closed as a player would.
    void CloseRankUpPopup() {
        RankUpPopup& popup = RankUpPopup::Instance();
        if (!popup.gameObject().activeInHierarchy())
            return;
        if (engine::Transform* close = popup.transform().Find("CloseButton")) {
            RunFrames(30);
            Tap(*close->gameObject().GetComponent<engine::Button>());
            RunFrames(60);
        }
    }
    // The rating prompt, asked for after a few wins, is put off by a tap beside its panel.
    void PostponeRating() {
        engine::GameObject* prompt = Find("RateDialog/Background");
        if (prompt && prompt->activeInHierarchy()) {
            RunFrames(30);
            Tap(*prompt->GetComponent<engine::Button>());
            RunFrames(30);
        }
    }
    // The round the tournament screen offers, won or lost, through the result back to the tournament screen.
    void PlayRound(bool win) {
        ASSERT_EQ(S::Current(), &S::TournamentUI);
        ASSERT_TRUE(Shown(Screen().StartButton.Get()));
        Tap(*Screen().StartButton);
        EXPECT_TRUE(Tournament().isTournamentBattle);
        ASSERT_TRUE(WaitForState(S::Game));
        std::vector<BallHolderController*> bots;
        for (const auto& ref : Rules().ActiveEnemies())
            bots.push_back(ref.Get());
        ASSERT_FALSE(bots.empty());
        if (win) {
            for (BallHolderController* bot : bots)
                KnockOut(*bot);
        } else {
            BallHolderController& human = *Rules().Player();
            human.lastBlowPlayer = bots[0];
            KnockOut(human);
        }
        ASSERT_TRUE(WaitForState(S::Result, 5));
        ResultUI* result = ResultUI::Find();
        // Up and grown to its size.
        ASSERT_TRUE(RunUntil(
            [&] {
                return Shown(result->ContinueButton.Get()) && result->ContinueButton->transform().localScale().x >= 1;
            },
            10));
        RunFrames(30);
        // A rank-up or achievement popup or the rating prompt over the result goes first.
        ASSERT_TRUE(RunUntil(
            [&] {
                CloseRankUpPopup();
                PostponeRating();
                return !ActivePopup::Instance().gameObject().activeInHierarchy() &&
                       ActivePopup::Instance().QueuedCount() == 0;
            },
            10));
        Tap(*result->ContinueButton);
        // The lobby sends a tournament match's player straight back to the tournament screen.
        ASSERT_TRUE(WaitForState(S::TournamentUI, 3));
        CloseRankUpPopup();
    }
    int Count(const std::string& name) const { return events->Count(name); }
    int RewardedRequests(const std::string& key) const {
        int n = 0;
        for (const auto& e : events->received)
            n += (e.name == "ad_reward_start" || e.name == "ad_interstitial_start") &&
                 std::get<std::string>(e.values[0]) == key;
        return n;
    }

    engine::FakeClock clock{DateTime(2026, 12, 27, 10, 0, 0)};
    std::shared_ptr<Corvane::Ads::testing::TimedRecorder> events =
        std::make_shared<Corvane::Ads::testing::TimedRecorder>();
};

TEST_F(TournamentScenarioTest, ADayOfRoundsALostRoundRestartedWithAnAdTheFinalWonThePrizeSpunAndTheNextDaysReset) {
    TitleUI& title = TitleUI::Instance();
    EXPECT_EQ(title.TournamentTimer->text(), LangLocalizer::Loc("tournament.canplay"));
    Tap(*title.TournamentButton);
    ASSERT_EQ(S::Current(), &S::TournamentUI);
    EXPECT_EQ(Screen().timer->text(), LangLocalizer::Loc("tournament.canplay"));
    EXPECT_TRUE(Screen().NormalReward->activeInHierarchy()) << "no prize skin left";

    // Rounds 1 and 2 won, round 3 lost.
    PlayRound(true);
    EXPECT_EQ(Tournament().currentRound, 2);
    EXPECT_EQ(Tournament().StartTime, DateTime(2026, 12, 27, 10, 0, 0));
    EXPECT_EQ(Screen().timer->text(), "00:30:00");
    clock.Advance(TimeSpan::FromMinutes(5));
    PlayRound(true);
    PlayRound(false);
    EXPECT_TRUE(Tournament().isFinished);
    EXPECT_EQ(Tournament().currentRound, 3);
    EXPECT_TRUE(Shown(Screen().ReStartButton.Get()));
    EXPECT_FALSE(Shown(Screen().StartButton.Get()));
    EXPECT_EQ(Screen().timer->text(), LangLocalizer::Loc("tournament.next") + " : 13:55:00");
    EXPECT_EQ(Count("tournament_start"), 3);
    EXPECT_EQ(Count("tournament_end"), 3);

    // The restart through the rewarded ad reopens round 1; it stays open after leaving, long after the window.
    Tap(*Screen().ReStartButton);
    ASSERT_TRUE(RunUntil([] { return !Tournament().isFinished; }, 5));
    EXPECT_EQ(RewardedRequests("restart_tournament"), 1);
    EXPECT_EQ(Tournament().currentRound, 1);
    EXPECT_TRUE(Shown(Screen().StartButton.Get()));
    EXPECT_EQ(Screen().timer->text(), LangLocalizer::Loc("tournament.canplay"));
    Tap(*Screen().CloseButton);
    ASSERT_EQ(S::Current(), &S::Title);
    clock.Advance(TimeSpan::FromHours(2));  // 12:05
    Tap(*title.TournamentButton);
    ASSERT_EQ(S::Current(), &S::TournamentUI);
    EXPECT_FALSE(Tournament().isFinished);
    EXPECT_TRUE(Shown(Screen().StartButton.Get()));

    // All five rounds won.
    for (int round = 1; round <= TournamentManager::RoundCount; ++round) {
        PlayRound(true);
        ASSERT_FALSE(HasFatalFailure()) << "round " << round;
    }
    EXPECT_TRUE(Tournament().isVictoryTournament());
    EXPECT_EQ(Tournament().StartTime, DateTime(2026, 12, 27, 12, 5, 0));
    for (const auto& checker : Screen().RoundCheckers)
        EXPECT_TRUE(Shown(checker.Get()));
    EXPECT_TRUE(Shown(Screen().GetRewardButton.Get()));

    // The claim pays the experience and opens the roulette, whose start button spins once.
    const int exp = ScoreManager::Instance().Exp();
    Tap(*Screen().GetRewardButton);
    ASSERT_EQ(S::Current(), &S::RouletteUI);
    EXPECT_GE(ScoreManager::Instance().Exp(), exp + TournamentManager::RewardExp);
    EXPECT_TRUE(Tournament().isStillGetReward);
    RouletteUI* roulette = scene.FindObjectOfType<RouletteUI>(true);
    ASSERT_TRUE(RunUntil([&] { return Shown(roulette->StartSpinButton.Get()); }, 3));
    Tap(*roulette->StartSpinButton);
    EXPECT_TRUE(roulette->IsSpinning());
    ASSERT_TRUE(RunUntil([&] { return !roulette->IsSpinning(); }, 12));
    ASSERT_TRUE(RunUntil([&] { return Shown(roulette->rewardFullView->EndButton.Get()); }, 5));
    Tap(*roulette->rewardFullView->EndButton);
    ASSERT_TRUE(WaitForState(S::Title, 3));
    CloseRankUpPopup();

    // Past midnight the tournament screen's first tick reopens round 1 and its countdown stops.
    clock.SetNow(DateTime(2026, 12, 28, 0, 1, 0));
    Tap(*title.TournamentButton);
    ASSERT_EQ(S::Current(), &S::TournamentUI);
    RunFrames(2);
    EXPECT_EQ(Tournament().currentRound, 1);
    EXPECT_FALSE(Tournament().isFinished);
    EXPECT_FALSE(Tournament().isStillGetReward);
    EXPECT_TRUE(Shown(Screen().StartButton.Get()));
    EXPECT_FALSE(Screen().TimerRunning());
    EXPECT_EQ(Screen().timer->text(), LangLocalizer::Loc("tournament.canplay"));
    EXPECT_EQ(Tournament().specialRewardClearedIndex, 2);
}

// The tournament-button popup: each reservation shows once, the next opening as one closes, and the try button of the
// last leads to the tournament screen.
TEST_F(TournamentScenarioTest, TheTournamentButtonPopupShowsEachReservationThenItsTryOpensTheTournamentScreen) {
    UnLockTournamentButtonPopup& popup = UnLockTournamentButtonPopup::Instance();
    RunFrames(2);
    EXPECT_FALSE(Shown(&popup));
    EXPECT_FALSE(popup.ShouldPopup());
    popup.Reserve();
    popup.Reserve();
    ASSERT_TRUE(popup.ShouldPopup());
    popup.Open();
    RunSeconds(0.6f);
    ASSERT_TRUE(Shown(&popup));
    EXPECT_EQ(popup.frame.textHeader->text(), LangLocalizer::Loc("popup.tournamentbutton.header"));
    EXPECT_EQ(popup.frame.textUseButton->text(), LangLocalizer::Loc("popup.common.try"));
    Tap(*popup.frame.closeButton);
    RunSeconds(0.6f);
    ASSERT_TRUE(Shown(&popup)) << "the second reservation opens as the first closes";
    EXPECT_EQ(popup.QueuedCount(), 0u);
    EXPECT_EQ(S::Current(), &S::Title);
    RunSeconds(0.3f);
    Tap(*popup.frame.useButton);
    ASSERT_TRUE(WaitForState(S::TournamentUI, 2));
    EXPECT_FALSE(Shown(&popup));
    EXPECT_FALSE(popup.ShiftTo);
}

}  // namespace

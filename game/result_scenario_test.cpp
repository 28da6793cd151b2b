// The real scene, started as the program starts it: matches played to their end by knocking characters out in a
// chosen order, then the result screen with its rows, header and texts, its three ways of offering the game-end
// interstitial, the spare-life offer and, in the second mission mode, the lottery meter, each driven by pointer
// events on the screen's own buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/random/random.h"
#include "engine/render/null_backend.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/runtime_initializer.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/test_storage.h"
#include "game/testing/game_scene_fixture.h"
#include "game/testing/offscreen_screen.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "progression/lottery/lottery_meter_window.h"
#include "progression/missions/mission_complete_ui.h"
#include "progression/missions/mission_gauge.h"
#include "progression/missions/mission_manager.h"
#include "screens/rank/rank_gauge.h"
#include "screens/result/result_ui.h"
#include "screens/title/title_ui.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "services/ads/ad_test_support.h"
#include "services/analytics/analytics_manager.h"
#include "services/loading/dialog_view.h"

namespace {

using S = StateManager;
constexpr float kFrame = 1.0f / 60;

class ResultScenarioTest : public GameSceneFixture {
  protected:
    // The SDK stand-ins answer at once, ads load at once and show for a second; a test's extra settings are laid
    // over these.
    void BeforeSceneLoads() override {
        engine::Random::InitState(3);
        engine::Json settings = {{"remote_config", {{"fetch_seconds", 0.0}, {"outcome", "ok"}}},
                                 {"ad_mediation", {{"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", 1.0}}}};
        for (const auto& [section, values] : extraSdk.items()) {
            for (const auto& [key, value] : values.items())
                settings[section][key] = value;
        }
        UseSdkSettings(settings);
    }
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Drawn for real on the offscreen driver as well, at the phone-like size the platform starts with.
        if (drawn && !offscreen.Draw())
            GTEST_SKIP() << "no offscreen OpenGL: " << offscreen.why();
        // A player who already played today: the title gives no login-day spare life.
        Corvane::RuntimeInitializer::SetIsNewLogin(false);
        Corvane::Analytics::AnalyticsManager::Instance().AddAdapter(events);
        ASSERT_TRUE(WaitForState(S::Title));
        // Both ad formats loaded, as they are after a while on the title (unless no ad is to be had).
        auto& ads = Corvane::Ads::AdManager::Instance();
        if (adsLoad) {
            ASSERT_TRUE(RunUntil([&] { return ads.IsInterstitialLoaded() && ads.IsRewardBasedVideoLoaded(); }, 30));
        }
        screen = ResultUI::Find();
        ASSERT_NE(screen, nullptr);
    }
    void Seconds(float s) { RunSeconds(s); }
    template <typename F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            loop.Frame(kFrame);
        return done();
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

    static SettingManager& Settings() { return SettingManager::Instance(); }
    static GameRuleController& Rules() { return GameRuleController::Instance(); }
    static BallHolderController& Human() { return *Rules().Player(); }
    static ScoreManager& Score() { return ScoreManager::Instance(); }
    static std::vector<BallHolderController*> Bots() {
        std::vector<BallHolderController*> bots;
        for (const auto& ref : Rules().ActiveEnemies())
            bots.push_back(ref.Get());
        return bots;
    }
    static void KnockOut(BallHolderController& c) {
        c.LifeCount = 0;
        c.Fall();
    }
    // From the title into a match with that many opponents.
    void StartMatch(int opponents) {
        Rules().defaultEnemyNum = opponents;
        Rules().CheckRankEnemyNum(false);
        S::Instance().ShiftTo(S::Matching);
        S::Instance().ShiftTo(S::CountDown);
        loop.Frame(kFrame);
        S::Instance().ShiftTo(S::Game);
        loop.Frame(kFrame);
    }
    // Every bot out, first to last: the human wins and the success display leads on to the result.
    void Win() {
        for (BallHolderController* bot : Bots())
            KnockOut(*bot);
        ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Result; }, 5));
        resultStart = engine::Time::TimeAsDouble();
        Seconds(0.1f);
    }
    // The first `before` bots out, then the human, knocked by the next bot.
    void Lose(size_t before) {
        std::vector<BallHolderController*> bots = Bots();
        for (size_t i = 0; i < before; ++i)
            KnockOut(*bots[i]);
        Human().lastBlowPlayer = bots[before];
        KnockOut(Human());
        ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Result; }, 3));
        resultStart = engine::Time::TimeAsDouble();
        Seconds(0.1f);
    }
    Order& Row(size_t i) const { return *screen->Orders()[i].Get(); }
    static bool Highlighted(const Order& row) { return row.Base->sprite() == row.BaseImageForPlayer; }
    // Game seconds from the result's start to when the condition first holds, or -1.
    template <typename F>
    double SecondsUntil(F done, float most) {
        if (!RunUntil(done, most))
            return -1;
        return engine::Time::TimeAsDouble() - resultStart;
    }
    int Interstitials() const { return events->Count("ad_interstitial_start"); }

    std::shared_ptr<Corvane::Ads::testing::TimedRecorder> events =
        std::make_shared<Corvane::Ads::testing::TimedRecorder>();
    // Set by a test's fixture before the scene loads.
    engine::Json extraSdk = engine::Json::object();
    bool adsLoad = true;  // false: the ad network fills no request
    bool drawn = false;
    ResultUI* screen = nullptr;
    double resultStart = 0;
    OffscreenScreen offscreen{scene, loop, presentation};
};

TEST_F(ResultScenarioTest, AWinListsEveryoneWinnerFirstAndHighlightsTheHumanNotTheBotWithItsNickname) {
    StartMatch(3);
    std::vector<BallHolderController*> bots = Bots();
    bots[0]->PlayerName = Human().PlayerName;  // out first: the last row
    // A knocked-out bot's object goes soon after its fall.
    const std::string second = bots[2]->PlayerName;
    const std::string third = bots[1]->PlayerName;
    Win();

    ASSERT_TRUE(Shown(screen));
    ASSERT_EQ(screen->Orders().size(), 4u);
    EXPECT_EQ(Row(0).playerName->text(), Human().PlayerName);
    EXPECT_EQ(Row(1).playerName->text(), second);
    EXPECT_EQ(Row(2).playerName->text(), third);
    EXPECT_EQ(Row(3).playerName->text(), Human().PlayerName) << "the bot that shares the nickname";
    EXPECT_TRUE(Highlighted(Row(0)));
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(Highlighted(Row(i))) << i;
    EXPECT_EQ(screen->PlayersElement(), &Row(0));
    EXPECT_EQ(Row(0).orderText->text(), "1st");
    EXPECT_EQ(Row(3).orderText->text(), "4th");
    EXPECT_EQ(Row(0).expText->text(), std::to_string(ScoreManager::CalcExp(0, 1)));
    EXPECT_EQ(Row(3).expText->text(), std::to_string(ScoreManager::CalcExp(0, 4)));
    EXPECT_EQ(screen->OrderHeaderText->text(), "1st");
    EXPECT_EQ(screen->ExpText->text(), "+" + std::to_string(ScoreManager::CalcExp(0, 1)));
    EXPECT_EQ(screen->KillCount->text(), " x 0");
    EXPECT_EQ(screen->PlayerKillerName->text(), "");
}

TEST_F(ResultScenarioTest, ADefeatListsThoseOutSoFarWithTheHumansPlaceAndWhoKnockedItOut) {
    StartMatch(3);
    std::vector<BallHolderController*> bots = Bots();
    bots[1]->PlayerName = "<b>Rival</b>";
    const std::string fourth = bots[0]->PlayerName;
    Lose(1);  // bot 0 out, then the human, knocked out by bot 1

    ASSERT_TRUE(Shown(screen));
    EXPECT_EQ(Score().playerOrder, 3);
    EXPECT_EQ(Row(3).playerName->text(), fourth);
    EXPECT_EQ(Row(2).playerName->text(), Human().PlayerName);
    EXPECT_TRUE(Highlighted(Row(2)));
    EXPECT_FALSE(Highlighted(Row(3)));
    EXPECT_EQ(Row(0).playerName->text(), "") << "still in play when the human went";
    EXPECT_EQ(Row(1).playerName->text(), "");
    EXPECT_EQ(screen->OrderHeaderText->text(), "3rd");
    EXPECT_EQ(screen->PlayerKillerName->text(), "killed by <b>Rival</b>");
    EXPECT_FALSE(screen->PlayerKillerName->supportRichText()) << "a nickname is plain text";
    EXPECT_EQ(screen->ExpText->text(), "+" + std::to_string(ScoreManager::CalcExp(0, 3)));
}

TEST_F(ResultScenarioTest, FinishersBeyondTheRowsStayUnlistedAndTheRowsAreClearedAtTheEnd) {
    StartMatch(2);
    Win();
    ASSERT_EQ(screen->Orders().size(), 3u);
    const std::string first = Row(0).playerName->text();
    // One character more than the rows: no row of index -1, nothing overwritten.
    Score().OnAddPlayerName.Invoke(Human().gameObject());
    EXPECT_EQ(Row(0).playerName->text(), first);
    ASSERT_TRUE(RunUntil([&] { return Shown(screen->ContinueButton.Get()); }, 5));
    Tap(*screen->ContinueButton);
    ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Title; }, 5));
    EXPECT_FALSE(Shown(screen));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Row(i).playerName->text(), "") << i;
}

struct InterstitialCase {
    const char* name;
    bool beforeResult;
    bool dialog;
    double adAt;        // seconds after the result starts; -1: only on continue
    double continueAt;  // seconds after the result starts
    bool overlay;
};

class ResultInterstitialTest : public ResultScenarioTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(ResultInterstitialTest, TheGameEndInterstitialIsOfferedOnceAtTheMomentTheSettingsAsk) {
    const InterstitialCase& c = GetParam();
    SetTuningValue(Settings(), "no_intersticial_when_no_knockout", false);
    SetTuningValue(Settings(), "show_iv_before_result", c.beforeResult);
    SetTuningValue(Settings(), "show_dialog_before_iv", c.dialog);
    StartMatch(2);
    Win();
    bool overlaySeen = false;
    const double shownAt = SecondsUntil(
        [&] {
            overlaySeen |= Corvane::DialogView::Exists() && Corvane::DialogView::Instance().gameObject().activeSelf();
            return Shown(screen->ContinueButton.Get());
        },
        8);
    ASSERT_GT(shownAt, 0);
    EXPECT_NEAR(shownAt, c.continueAt, 0.15);
    EXPECT_EQ(overlaySeen, c.overlay);
    if (c.adAt >= 0) {
        ASSERT_EQ(Interstitials(), 1);
        EXPECT_NEAR(events->Last("ad_interstitial_start")->time - resultStart, c.adAt, 0.15);
    } else {
        EXPECT_EQ(Interstitials(), 0);
    }
    Tap(*screen->ContinueButton);
    ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Title; }, 3));
    EXPECT_EQ(Interstitials(), 1) << "once per result";
}

// The result opens one frame after Result starts; an interstitial shows for 1 s; the continue button follows the
// roulette button 2.3 s after the buttons' step.
INSTANTIATE_TEST_SUITE_P(Paths, ResultInterstitialTest,
                         ::testing::Values(InterstitialCase{"OnContinue", false, false, -1, 2.3, false},
                                           InterstitialCase{"AsTheScreenOpens", true, false, 0, 1 + 2.3, false},
                                           InterstitialCase{"AfterTheLoadingOverlay", true, true, 1.2, 1.2 + 1 + 2.3,
                                                            true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultScenarioTest, APoorPlaceOffersASpareLifeThatLeadsOnWithoutAnInterstitial) {
    SetTuningValue(Settings(), "no_intersticial_when_no_knockout", false);
    SetTuningValue(Settings(), "show_iv_before_result", false);
    SetTuningValue(Settings(), "order_of_viewing_reward_within_this", 2);
    SetTuningValue(Settings(), "enable_present_lifesaver_when_low_order", true);
    StartMatch(3);
    Lose(0);  // 4th, its spare lives spent
    EXPECT_NEAR(SecondsUntil([&] { return Shown(screen->RewardGetLifeSaverButton.Get()); }, 4), 1.95, 0.1);
    EXPECT_FALSE(Shown(screen->RewardRouletteButton.Get()));
    Seconds(0.5f);
    Tap(*screen->RewardGetLifeSaverButton);
    ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Title; }, 4));
    EXPECT_EQ(Human().LifeCount, 1) << "one spare life for the next match";
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_EQ(events->Count("ad_reward_start"), 1);
}

TEST_F(ResultScenarioTest, TheContinueButtonNeverAppearsOverTheRewardViewOrInALaterResult) {
    SetTuningValue(Settings(), "disable_postgame_ad_roulette", true);
    SetTuningValue(Settings(), "show_iv_before_result", false);
    StartMatch(2);
    Win();
    ASSERT_TRUE(RunUntil([&] { return Shown(screen->RewardRouletteButton.Get()); }, 3));
    const int exp = Score().Exp();
    Tap(*screen->RewardRouletteButton);  // double experience, through a rewarded ad
    ASSERT_TRUE(RunUntil([&] { return Shown(screen->rewardFullView.Get()); }, 3));
    Seconds(3);
    EXPECT_FALSE(Shown(screen->ContinueButton.Get()));
    EXPECT_EQ(Score().Exp(), exp + Score().currentExp);
    ASSERT_TRUE(Shown(screen->rewardFullView->EndButton.Get()));
    Tap(*screen->rewardFullView->EndButton);
    ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Title; }, 2));
    EXPECT_EQ(Interstitials(), 0);

    // The next result reveals its own buttons on its own time, nothing left over from this one.
    StartMatch(2);
    Win();
    EXPECT_FALSE(Shown(screen->ContinueButton.Get()));
    EXPECT_NEAR(SecondsUntil([&] { return Shown(screen->ContinueButton.Get()); }, 4), 2.3, 0.1);
}

// The second mission mode with the result lottery: the first match's reward is free and pays 20 times the slot
// under the arrow; in the next match the ad fails after the next button went, and the plain experience is paid.
// Every rewarded ad is skipped before its end.
class ResultLotteryTest : public ResultScenarioTest {
  protected:
    ResultLotteryTest() { extraSdk = {{"ad_mediation", {{"rewarded_watch", "skip"}}}}; }
};

TEST_F(ResultLotteryTest, TheLotteryPaysItsOfferOnceAndAFailedAdStillPaysTheMatchAndLeadsOn) {
    SetTuningValue(Settings(), "enable_daily_mission_second", true);
    SetTuningValue(Settings(), "enable_result_lottery", true);
    SetTuningValue(Settings(), "show_iv_before_result", false);
    Score().ResetRankExp();
    screen->SettingNewUI();
    LotteryMeterWindow& lottery = *screen->LotteryMeterWindow.Get();

    StartMatch(2);
    Win();
    const int before = Score().Exp();
    // The lottery follows the mission panel's rows, whose last timeline ends 3 s after the panel opens.
    ASSERT_TRUE(RunUntil([&] { return Shown(lottery.rewardButton.Get()); }, 6));
    EXPECT_EQ(Score().Exp(), before) << "the lottery pays, not the result";
    EXPECT_FALSE(Shown(lottery.nextButton.Get())) << "no plain offer on the first match";
    EXPECT_EQ(lottery.CollectedStarAmount(), LotteryMeterWindow::FirstMatchOffer);
    Seconds(0.5f);
    Tap(*lottery.rewardButton);
    const int rate = lottery.GetRate();
    EXPECT_GE(rate, 2);
    EXPECT_EQ(Score().Exp(), before + LotteryMeterWindow::FirstMatchOffer * rate);
    EXPECT_EQ(events->Count("ad_reward_start"), 0) << "the first match's reward plays no ad";
    // Asked again for the same result: nothing more is offered or paid.
    screen->ShowNewUIContinueButton();
    Tap(*lottery.rewardButton);
    EXPECT_EQ(Score().Exp(), before + LotteryMeterWindow::FirstMatchOffer * rate);
    ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Title; }, 8)) << "the screen leads on by itself";

    StartMatch(2);
    Win();
    const int second = Score().Exp();
    ASSERT_TRUE(RunUntil([&] { return Shown(lottery.nextButton.Get()) && Shown(lottery.rewardButton.Get()); }, 7));
    Tap(*lottery.rewardButton);
    EXPECT_FALSE(Shown(lottery.nextButton.Get()));
    ASSERT_TRUE(RunUntil([&] { return lottery.Paid(); }, 5)) << "the skipped ad pays the plain experience";
    EXPECT_EQ(Score().Exp(), second + Score().currentExp);
    EXPECT_EQ(events->Count("ad_reward_start"), 1);
    ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Title; }, 8));
    EXPECT_EQ(Score().Exp(), second + Score().currentExp);
}

// Offline: no rewarded ad ever loads. The first match's reward plays none, so its button is offered and pays at
// once instead of waiting for an ad that never comes, and the screen leads on.
class ResultLotteryOfflineTest : public ResultScenarioTest {
  protected:
    ResultLotteryOfflineTest() {
        extraSdk = {{"ad_mediation", {{"fill_rate", 0.0}}}};
        adsLoad = false;
    }
};

TEST_F(ResultLotteryOfflineTest, TheFirstMatchsFreeRewardIsOfferedAndPaidWithoutALoadedAd) {
    SetTuningValue(Settings(), "enable_daily_mission_second", true);
    SetTuningValue(Settings(), "enable_result_lottery", true);
    SetTuningValue(Settings(), "show_iv_before_result", false);
    Score().ResetRankExp();
    screen->SettingNewUI();
    LotteryMeterWindow& lottery = *screen->LotteryMeterWindow.Get();

    StartMatch(2);
    Win();
    ASSERT_FALSE(Corvane::Ads::AdManager::Instance().IsRewardBasedVideoLoaded());
    const int before = Score().Exp();
    ASSERT_TRUE(RunUntil([&] { return Shown(lottery.rewardButton.Get()); }, 6));
    Seconds(0.5f);
    Tap(*lottery.rewardButton);
    EXPECT_EQ(Score().Exp(), before + LotteryMeterWindow::FirstMatchOffer * lottery.GetRate());
    ASSERT_TRUE(RunUntil([] { return S::Current() == &S::Title; }, 8)) << "the screen leads on by itself";
}

// The result after a win, after a loss and with the lottery, drawn in each language and saved for a look
// (TUNDRIX_SCREENSHOT_DIR, else a folder under the system's temporary folder); each is checked for its widgets' colours
// where they stand and for texts that do not read.
struct ShotCase {
    const char* name;
    int language;
    const char* code;
};

class ResultScreenshotTest : public ResultScenarioTest, public ::testing::WithParamInterface<ShotCase> {
  protected:
    ResultScreenshotTest() { drawn = true; }
    // Saves the frame as FRAME-LANGUAGE.png and checks that its texts read.
    std::vector<uint8_t> Shoot(const std::string& frame) {
        auto rgba = offscreen.Shot(frame, GetParam().code);
        OffscreenScreen::ExpectTextsRead(frame);
        return rgba;
    }
    // The colour drawn in a widget, at a share of its width from its left edge (its middle by default), away
    // from its texts.
    static engine::Color At(const std::vector<uint8_t>& rgba, const engine::Component& widget, float across = 0.5f) {
        return OffscreenScreen::At(rgba, widget, across);
    }
    // A push button's cap: its first child.
    static const engine::Component& Cap(const engine::Component& button) {
        return *button.transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    }
    static bool Near(const engine::Color& a, const engine::Color& b) { return OffscreenScreen::Near(a, b); }
    void StartDrawn() { LangLocalizer::SetLangByUser(GetParam().language); }
};

TEST_P(ResultScreenshotTest, AWinShowsTheGoldHeaderTheHumansRowAndTheContinueButton) {
    StartDrawn();
    SetTuningValue(Settings(), "show_iv_before_result", false);
    StartMatch(9);
    Win();
    ASSERT_TRUE(RunUntil([&] { return Shown(screen->ContinueButton.Get()); }, 5));
    Seconds(1.0f);
    const auto rgba = Shoot("result-win");
    EXPECT_TRUE(Near(At(rgba, *screen->OrderHeaderBase, 0.1f), {1.0f, 0.78f, 0.22f, 1})) << "the gold header";
    EXPECT_TRUE(Near(At(rgba, Cap(*screen->ContinueButton)), {0.4f, 0.82f, 0.45f, 1})) << "the continue button";
    EXPECT_TRUE(Near(At(rgba, *Row(0).Base, 0.75f), {1.0f, 0.95f, 0.78f, 1})) << "the human's row";
    EXPECT_FALSE(Near(At(rgba, *Row(1).Base, 0.75f), {1.0f, 0.95f, 0.78f, 1}));
}

TEST_P(ResultScreenshotTest, ALossShowsThePlaceTheAttackerAndTheRouletteButton) {
    StartDrawn();
    SetTuningValue(Settings(), "show_iv_before_result", false);
    StartMatch(9);
    Lose(3);  // 7th
    ASSERT_TRUE(RunUntil([&] { return Shown(screen->ContinueButton.Get()); }, 5));
    Seconds(1.0f);
    const auto rgba = Shoot("result-loss");
    EXPECT_TRUE(Near(At(rgba, *screen->OrderHeaderBase, 0.1f), {0.55f, 0.65f, 0.8f, 1})) << "a later place's header";
    EXPECT_TRUE(Near(At(rgba, *Row(6).Base, 0.75f), {1.0f, 0.95f, 0.78f, 1})) << "the human's row, 7th";
    EXPECT_TRUE(Near(At(rgba, Cap(*screen->RewardRouletteButton), 0.97f), {1.0f, 0.62f, 0.2f, 1}))
        << "the roulette button";
    EXPECT_NE(screen->PlayerKillerName->text(), "");
}

TEST_P(ResultScreenshotTest, TheLotteryShowsItsSlotsArrowAndRewardButton) {
    StartDrawn();
    SetTuningValue(Settings(), "enable_daily_mission_second", true);
    SetTuningValue(Settings(), "enable_result_lottery", true);
    SetTuningValue(Settings(), "show_iv_before_result", false);
    Score().ResetRankExp();
    screen->SettingNewUI();
    LotteryMeterWindow& lottery = *screen->LotteryMeterWindow.Get();
    StartMatch(9);
    Win();
    // The lottery follows the mission panel's rows, whose last timeline ends 3 s after the panel opens.
    ASSERT_TRUE(RunUntil([&] { return Shown(lottery.rewardButton.Get()); }, 6));
    Seconds(1.0f);
    const auto rgba = Shoot("result-lottery");
    EXPECT_TRUE(Near(At(rgba, Cap(*lottery.rewardButton), 0.9f), {0.35f, 0.78f, 1.0f, 1})) << "the reward button";
    EXPECT_NE(lottery.ratedResultAmountText->text(), "");
    // The mission rows stand over the rank gauge, apart from it.
    const MissionGauge& lastRow = *MissionCompleteUI::Instance().MissionGaugeList.back().Get();
    const float rowsBottom =
        static_cast<const engine::RectTransform&>(lastRow.BackgroundImage->transform()).GetWorldCorners()[0].y;
    float gaugeTop = -1e9f;
    for (const engine::Image* part : RankGauge::Instance().gameObject().GetComponentsInChildren<engine::Image>()) {
        const auto corners = static_cast<const engine::RectTransform&>(part->transform()).GetWorldCorners();
        gaugeTop = std::max(gaugeTop, corners[1].y);
    }
    EXPECT_GT(rowsBottom, gaugeTop) << "the last mission row covers the rank gauge";
}

TEST_P(ResultScreenshotTest, TheMissionPanelShowsItsRowsOnTheTitleAndItsCompletedMissionOnTheResult) {
    StartDrawn();
    SetTuningValue(Settings(), "enable_daily_mission_second", true);
    SetTuningValue(Settings(), "show_iv_before_result", false);
    Score().ResetRankExp();
    screen->SettingNewUI();
    MissionCompleteUI& panel = MissionCompleteUI::Instance();
    TitleUI& title = TitleUI::Instance();
    Tap(*title.MissionButton);
    Seconds(0.5f);
    auto rgba = Shoot("mission-panel-title");
    const auto row = [&](int i) -> MissionGauge& { return *panel.MissionGaugeList[static_cast<size_t>(i)].Get(); };
    EXPECT_TRUE(Near(At(rgba, *row(0).BackgroundImage, 0.02f), {0.95f, 0.97f, 1.0f, 1})) << "the first row";
    EXPECT_TRUE(Near(At(rgba, *row(2).BackgroundImage, 0.02f), {0.95f, 0.97f, 1.0f, 1})) << "the last row";
    EXPECT_NE(row(0).MissionText->text(), "");
    Tap(*panel.TapAreaButton);
    Seconds(0.5f);

    Mission& first = *MissionManager::Instance().MissionList()[0].Get();
    first.value = first.missionObject->targetValue - 1;
    StartMatch(9);
    Lose(3);
    ASSERT_TRUE(RunUntil([&] { return Shown(screen->ContinueButtonNew.Get()); }, 12));
    Seconds(1.0f);
    rgba = Shoot("mission-panel-result");
    EXPECT_EQ(row(0).GaugeText->text(), LangLocalizer::Loc("mission.complete"));
    EXPECT_TRUE(Near(At(rgba, *row(0).GaugeImage, 0.9f), {0.36f, 0.78f, 0.42f, 1})) << "the full gauge";
    EXPECT_FALSE(Shown(row(0).SkipButton.Get())) << "no skip in the first matches";
    EXPECT_TRUE(Near(At(rgba, *row(1).BackgroundImage, 0.02f), {0.95f, 0.97f, 1.0f, 1}));
}

INSTANTIATE_TEST_SUITE_P(Languages, ResultScreenshotTest,
                         ::testing::Values(ShotCase{"English", LangLocalizer::English, "en"},
                                           ShotCase{"Japanese", LangLocalizer::Japanese, "ja"},
                                           ShotCase{"Chinese", LangLocalizer::ChineseSimplified, "zh"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

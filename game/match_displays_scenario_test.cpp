// The real scene, started as the program starts it: from the title through matching and the countdown into the
// match, where the HUD's clock runs and the human's balls ask the HUD for caution markers, and the half-time break
// slows the game until the player goes on.
#include <gtest/gtest.h>

#include "engine/time/time.h"
#include "framework/stage/stage_score_manager.h"
#include "game/testing/game_scene_fixture.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "screens/ingame/count_down_ui.h"
#include "screens/ingame/in_game_ui.h"
#include "services/ads/ad_manager.h"

namespace {

using S = StateManager;

// A short match, seconds.
constexpr int kLength = 20;
// How long the ad-mediation stand-in shows an ad, seconds of real time.
constexpr float kAdSeconds = 1.0f;
// One physics step, seconds.
constexpr float kPhysicsStep = 0.02f;

class MatchDisplaysScenarioTest : public GameSceneFixture {
  protected:
    void BeforeSceneLoads() override {
        UseSdkSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}},
                        {"ad_mediation", {{"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", kAdSeconds}}}});
    }
    // Frames of a physics step each, on real time.
    void Seconds(float s) { RunSeconds(s, kPhysicsStep); }
};

TEST_F(MatchDisplaysScenarioTest, AReturningPlayerGoesFromMatchingThroughTheCountdownIntoTheHalfTimeBreakAndBack) {
    Seconds(1);
    ASSERT_EQ(S::Current(), &S::Title);
    Corvane::StageSystem::StageScoreManager::Default().StartStage(ScoreManager::AllMatchesStage);
    SettingManager& settings = SettingManager::Instance();
    SetTuningValue(settings, "enable_timer_new", true);
    SetTuningValue(settings, "enable_halftime_new", true);
    SetTuningValue(settings, "enable_intersticial_before_halftime", false);
    SetTuningValue(settings, "time_of_one_play_new", kLength);
    // The displays are watched on their own: without opponents nobody ends the match before half-time.
    GameRuleController::Instance().defaultEnemyNum = 0;
    GameRuleController::Instance().CheckRankEnemyNum(false);
    InGameUI& hud = InGameUI::Instance();
    EXPECT_FALSE(hud.gameObject().activeSelf());

    S::Instance().ShiftTo(S::Matching);
    Seconds(0.06f);
    ASSERT_EQ(S::Current(), &S::CountDown) << "the matching screen is off by default";
    EXPECT_TRUE(hud.gameObject().activeSelf());
    EXPECT_TRUE(CountDownUI::Instance().gameObject().activeSelf());
    Seconds(2.04f);
    ASSERT_EQ(S::Current(), &S::Game);
    EXPECT_TRUE(hud.CanUseRevive());

    EXPECT_TRUE(hud.timerUI->activeSelf());
    EXPECT_EQ(hud.TimerSeconds(), kLength);

    Seconds(static_cast<float>(kLength - kLength / 2) + 0.1f);
    EXPECT_FALSE(hud.IsHalfTimeBefore());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), InGameUI::SlowTimeScale);
    ASSERT_TRUE(hud.BiggerRejectButton->gameObject().activeInHierarchy());
    auto& ads = Corvane::Ads::AdManager::Instance();
    ASSERT_TRUE(ads.IsInterstitialLoaded());
    Seconds(1);  // the panel's title and buttons have grown in
    // Continuing shows the half-time interstitial first; the game goes on 2 s after it closed.
    Tap(*hud.BiggerRejectButton);
    Seconds(kAdSeconds / 2);
    EXPECT_EQ(ads.GetTotalImpressionsOfInterstitials(), 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), InGameUI::SlowTimeScale);
    Seconds(kAdSeconds / 2 + 1.9f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), InGameUI::SlowTimeScale);
    EXPECT_FALSE(hud.HalftimeUI->activeInHierarchy());
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(S::Current(), &S::Game);
}

}  // namespace

// The real scene, started as the program starts it: from the title through matching and the countdown into the
// match, where the HUD's clock runs and the human's balls ask the HUD for caution markers, and the half-time break
// slows the game until the player goes on.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/test_storage.h"
#include "game/game_scene.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "screens/ingame/count_down_ui.h"
#include "screens/ingame/in_game_ui.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"

namespace {

using S = StateManager;

// A short match, seconds.
constexpr int kLength = 20;

class MatchDisplaysScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clean();
        sdk::SdkConfig::UseSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}}});
        loop.AddSystem(physics);
        loop.AddSystem(tweens);
        LoadGameScene(scene);
    }
    void TearDown() override {
        sdk::StandIns::ResetAll();
        sdk::SdkConfig::Reset();
        Clean();
    }
    static void Clean() {
        engine::Platform::Reset();
        engine::Input::Reset();
        engine::Physics::ResetForTests();
        engine::Time::Reset();
        S::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        Corvane::SettingsObjects::ResetAll();
    }

    // Frames of a physics step each, on real time.
    void Seconds(float s) { loop.RunFrames(static_cast<long>(s / 0.02f + 0.5f), 0.02f); }

    Corvane::Storages::TestStorage storage;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::PhysicsWorld physics;
    engine::TweenManager tweens;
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
    hud.BiggerRejectButton->onClick.Invoke();
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(S::Current(), &S::Game);
}

}  // namespace

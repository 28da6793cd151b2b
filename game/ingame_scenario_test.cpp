// The real scene, started as the program starts it, with the ad-mediation stand-in answering quickly: the matching
// display fills its tiles with the bots the match rules made, the in-game display labels them, and a human who
// falls off with no life left is offered the revive, accepts it with a tap, watches the rewarded ad and is carried
// back, or skips the ad and is out.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/runtime_initializer.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/test_storage.h"
#include "game/game_scene.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/companions/direction_guide.h"
#include "match/actors/companions/name_anchor.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "screens/ingame/in_game_ui.h"
#include "screens/ingame/matching_ui.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "services/ads/ad_manager.h"

namespace {

using S = StateManager;

constexpr int kBots = 3;
constexpr float kAdSeconds = 1.0f;

class InGameScenarioTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        Clean();
        sdk::SdkConfig::UseSettings(
            {{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}},
             {"ad_mediation",
              {{"init_seconds", 0}, {"load_seconds", 0}, {"show_seconds", kAdSeconds}, {"rewarded_watch", GetParam()}}}});
        loop.AddSystem(input);
        loop.AddSystem(physics);
        loop.AddSystem(renderer);
        loop.AddSystem(tweens);
        LoadGameScene(scene);
        // A player who already played today: the title gives no login-day spare life.
        Corvane::RuntimeInitializer::SetIsNewLogin(false);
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
    template <typename F>
    bool SecondsUntil(float s, F done) {
        for (float t = 0; t < s && !done(); t += 0.02f)
            loop.Frame(0.02f);
        return done();
    }
    // A press and release at the middle of the element, as a finger would.
    void Tap(const engine::Component& target) {
        const auto corners = static_cast<const engine::RectTransform&>(target.transform()).GetWorldCorners();
        const engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::Input::FeedPointerDown(at);
        loop.Frame(0.02f);
        engine::Input::FeedPointerUp(at);
        loop.Frame(0.02f);
    }

    Corvane::Storages::TestStorage storage;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::InputSystem input;
    engine::PhysicsWorld physics;
    engine::NullBackend backend;
    engine::RenderSystem renderer{scene, backend};
    engine::TweenManager tweens;
};

TEST_P(InGameScenarioTest, TheBotsJoinTheTilesGetLabelsAndTheReviveOfferShowsARewardedAdBeforeCarryingTheHumanBack) {
    const bool watched = std::string(GetParam()) == "complete";
    auto& ads = Corvane::Ads::AdManager::Instance();
    ASSERT_TRUE(SecondsUntil(15, [&] { return S::Current() == &S::Title && ads.IsRewardBasedVideoLoaded(); }));
    SettingManager& settings = SettingManager::Instance();
    SetTuningValue(settings, "enable_matching_ui", true);
    GameRuleController& rules = GameRuleController::Instance();
    rules.defaultEnemyNum = kBots;
    rules.CheckRankEnemyNum(false);
    InGameUI& hud = InGameUI::Instance();
    ASSERT_EQ(hud.NameLabels().size(), static_cast<size_t>(kBots + 1));

    S::Instance().ShiftTo(S::Matching);
    Seconds(0.1f);
    auto* matching = scene.FindObjectOfType<MatchingUI>(true);
    ASSERT_NE(matching, nullptr);
    const auto bots = rules.ActiveEnemies();
    ASSERT_EQ(bots.size(), static_cast<size_t>(kBots));
    ASSERT_GE(matching->NameLines().size(), static_cast<size_t>(kBots + 1));
    for (int i = 0; i < kBots; ++i) {
        EXPECT_EQ(bots[i]->transform().parent(), matching->Tiles()[i + 1].Get()) << i;
        EXPECT_EQ(matching->NameLines()[i + 1]->text(), LangLocalizer::Loc("matching.joined", bots[i]->PlayerName));
    }
    ASSERT_TRUE(SecondsUntil(8, [] { return S::Current() == &S::CountDown; }));
    Seconds(0.1f);
    for (int i = 0; i < kBots; ++i) {
        EXPECT_EQ(hud.NameLabels()[i + 1]->Player.Get(), bots[i].Get()) << i;
        EXPECT_EQ(hud.DirectionGuides()[i]->target.Get(), bots[i].Get()) << i;
    }
    ASSERT_TRUE(SecondsUntil(4, [] { return S::Current() == &S::Game; }));
    rules.ChangeAllEnemiesAI(AIInputWrapper::AiType::Stay);

    // Off the arena with no life left: the offer opens and the body waits.
    BallHolderController& human = *rules.Player();
    ASSERT_EQ(human.LifeCount, 0);
    human.initAttitude({0, -9, 0}, engine::math::Identity());
    ASSERT_TRUE(SecondsUntil(1, [&] { return hud.ReviveUI->activeInHierarchy(); }));
    Seconds(0.5f);
    ASSERT_TRUE(hud.ReviveAcceptButton->gameObject().activeInHierarchy());
    Tap(*hud.ReviveAcceptButton);
    EXPECT_FALSE(hud.ReviveUI->activeInHierarchy());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), InGameUI::SlowTimeScale) << "the game waits for the ad";
    EXPECT_FALSE(human.isDead);
    Seconds(kAdSeconds + 0.2f);
    EXPECT_EQ(ads.GetTotalImpressionsOfRewardedVideos(), 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(human.IsRescued(), watched);
    EXPECT_EQ(human.isDead, !watched);
    EXPECT_EQ(hud.CanUseRevive(), !watched);
    EXPECT_EQ(S::Current(), watched ? &S::Game : &S::LosePlayer);
}

INSTANTIATE_TEST_SUITE_P(RewardedWatches, InGameScenarioTest, ::testing::Values("complete", "skip"));

}  // namespace

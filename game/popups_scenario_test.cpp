// The real scene, started as the program starts it: a rise of the rank opens the rank-up popup when the title
// comes back and its own button closes it; the roulette opened from the tournament screen spins on its start
// button and grants what it drew.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/random/random.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/test_storage.h"
#include "game/game_scene.h"
#include "match/actors/ball_holder_controller.h"
#include "match/flow/lang_localizer.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "progression/roulette/roulette_ui.h"
#include "screens/popups/active_popup.h"
#include "screens/popups/rank_up_popup.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"

namespace {

using S = StateManager;

class PopupsScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Platform::Reset();
        engine::Input::Reset();
        S::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        Corvane::SettingsObjects::ResetAll();
        LangLocalizer::ResetForTests();
        engine::Time::Reset();
        sdk::SdkConfig::UseSettings({{"remote_config", {{"fetch_seconds", 0.2}, {"outcome", "ok"}}}});
        loop.AddSystem(input);
        loop.AddSystem(renderer);
        loop.AddSystem(tweens);
        LoadGameScene(scene);
        Seconds(1.0f);
    }
    void TearDown() override {
        sdk::StandIns::ResetAll();
        sdk::SdkConfig::Reset();
        S::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        Corvane::SettingsObjects::ResetAll();
        engine::Input::Reset();
        engine::Platform::Reset();
    }

    void Seconds(float s) { loop.RunFrames(static_cast<long>(s * 60 + 0.5f), 1.0f / 60); }
    void Tap(const engine::Component& target) {
        const auto corners = static_cast<const engine::RectTransform&>(target.transform()).GetWorldCorners();
        engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::Input::FeedPointerDown(at);
        loop.Frame(1.0f / 60);
        engine::Input::FeedPointerUp(at);
        loop.Frame(1.0f / 60);
    }

    Corvane::Storages::TestStorage storage;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::InputSystem input;
    engine::NullBackend backend;
    engine::RenderSystem renderer{scene, backend};
    engine::TweenManager tweens;
};

TEST_F(PopupsScenarioTest, ARiseOfTheRankOpensThePopupOnTheNextTitleAndItsButtonClosesIt) {
    ASSERT_EQ(S::Current(), &S::Title);
    RankUpPopup* popup = scene.FindObjectOfType<RankUpPopup>(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(scene.FindObjectOfType<ActivePopup>(true), nullptr);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    ScoreManager& score = ScoreManager::Instance();
    score.prevRank = score.Rank();
    score.AddExp(30, false);
    ASSERT_GT(score.Rank(), score.prevRank);
    S::Instance().ShiftTo(S::SettingUI);
    S::Instance().ShiftTo(S::Title);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    Seconds(3.0f);

    engine::Button* close = nullptr;
    for (engine::Button* button : scene.FindObjectsOfType<engine::Button>(true)) {
        if (button->gameObject().name() == "CloseButton")
            close = button;
    }
    ASSERT_NE(close, nullptr);
    Tap(*close);
    Seconds(0.7f);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(PopupsScenarioTest, TheRouletteSpinsOnItsStartButtonAndGrantsTheRewardItDrew) {
    RouletteUI* roulette = scene.FindObjectOfType<RouletteUI>(true);
    ASSERT_NE(roulette, nullptr);
    ASSERT_EQ(roulette->Rewards().size(), roulette->rewardsForTest.size());
    ScoreManager& score = ScoreManager::Instance();
    score.currentExp = 50;
    const int expBefore = score.Exp();
    const int livesBefore = roulette->player->LifeCount;

    S::Instance().ShiftTo(S::TournamentUI);
    S::Instance().ShiftTo(S::RouletteUI);
    EXPECT_TRUE(roulette->gameObject().activeSelf());
    Seconds(1.5f);
    engine::Random::InitState(5);
    Tap(*roulette->StartSpinButton);
    ASSERT_TRUE(roulette->IsSpinning());
    Seconds(9.0f);
    EXPECT_FALSE(roulette->IsSpinning());
    const bool gotExp = score.Exp() > expBefore;
    const bool gotLife = roulette->player->LifeCount == livesBefore + 1;
    EXPECT_NE(gotExp, gotLife);  // exactly one reward
    Seconds(2.0f);
    Tap(*roulette->rewardFullView->EndButton);
    EXPECT_EQ(S::Current(), &S::Title);
}

}  // namespace

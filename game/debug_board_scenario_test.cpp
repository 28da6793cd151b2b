// The real scene as the program starts it: the debug board made before the scene, laid out with it, listing a
// routine's exception in a development build and gone once the scene starts in any other; the frame-rate readout
// with it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/routine/routine.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/test_storage.h"
#include "game/game_scene.h"
#include "match/debug/debug_ui.h"
#include "match/flow/state_manager.h"
#include "match/presentation/fps.h"
#include "match/progress/score_manager.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"

namespace {

using S = StateManager;
constexpr float kFrame = 1.0f / 60;

engine::Routine Failing() {
    co_await engine::NextFrame{};
    throw std::runtime_error("the arena has no floor");
}

class DebugBoardScenarioTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Clean();
        engine::Platform::Values().isDevelopmentBuild = GetParam();
        sdk::SdkConfig::UseSettings({{"remote_config", {{"fetch_seconds", 0.0}, {"outcome", "ok"}}}});
        loop.AddSystem(physics);
        loop.AddSystem(tweens);
        LoadGameScene(scene);
    }
    void TearDown() override {
        engine::Platform::Values().isDevelopmentBuild = false;
        sdk::StandIns::ResetAll();
        sdk::SdkConfig::Reset();
        Clean();
    }
    static void Clean() {
        S::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        Corvane::SettingsObjects::ResetAll();
        engine::Physics::ResetForTests();
        engine::Time::Reset();
    }

    Corvane::Storages::TestStorage storage;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::PhysicsWorld physics;
    engine::TweenManager tweens;
};

TEST_P(DebugBoardScenarioTest, ARoutinesExceptionShowsOnTheBoardOnlyInADevelopmentBuild) {
    const bool development = GetParam();
    ASSERT_TRUE(DebugUI::IsInstantiated()) << "made by its start-up hook, before the scene";
    engine::GameObject* board = DebugUI::Instance().DebugLogBoard.Get();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->activeSelf()) << "nothing to show yet";
    loop.Frame(kFrame);
    EXPECT_EQ(DebugUI::IsInstantiated(), development);
    // The frame-rate readout comes with the board, in development builds only.
    FPS* readout = scene.FindObjectOfType<FPS>();
    EXPECT_EQ(readout != nullptr, development);
    if (readout) {
        ASSERT_NE(readout->m_fps.Get(), nullptr);
        for (int i = 0; i < FPS::RefreshEveryFrames; ++i)
            loop.Frame(1.0f / 32);  // exact in binary, so the truncated rate reads whole
        EXPECT_EQ(readout->m_fps->text(), "32");
    }

    engine::LogCapture log;
    S::Instance().StartCoroutine(Failing());
    loop.Frame(kFrame);
    loop.Frame(kFrame);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the arena has no floor")) << "logged in every build";
    if (!development) {
        EXPECT_FALSE(DebugUI::IsInstantiated());
        return;
    }
    ASSERT_TRUE(DebugUI::IsInstantiated());
    DebugUI& debug = DebugUI::Instance();
    EXPECT_TRUE(debug.DebugLogBoard->activeInHierarchy());
    EXPECT_EQ(debug.DebugLogText->text(),
              "\nException\nRoutine stopped by an exception: the arena has no floor\nin a routine\n");
}

INSTANTIATE_TEST_SUITE_P(Builds, DebugBoardScenarioTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Development" : "Release"; });

}  // namespace

// The real scene as the program starts it: the debug board made before the scene, laid out with it, listing a
// routine's exception in a development build and gone once the scene starts in any other.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/routine/routine.h"
#include "game/testing/game_scene_fixture.h"
#include "match/debug/debug_ui.h"
#include "match/flow/state_manager.h"

namespace {

using S = StateManager;

engine::Routine Failing() {
    co_await engine::NextFrame{};
    throw std::runtime_error("the arena has no floor");
}

// Run as the development build (true) or as a release build.
class DebugBoardScenarioTest : public GameSceneFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void BeforeSceneLoads() override { engine::Platform::Values().isDevelopmentBuild = GetParam(); }
};

TEST_P(DebugBoardScenarioTest, ARoutinesExceptionShowsOnTheBoardOnlyInADevelopmentBuild) {
    const bool development = GetParam();
    ASSERT_TRUE(DebugUI::IsInstantiated()) << "made by its start-up hook, before the scene";
    engine::GameObject* board = DebugUI::Instance().DebugLogBoard.Get();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->activeSelf()) << "nothing to show yet";
    RunFrames(1);
    EXPECT_EQ(DebugUI::IsInstantiated(), development);

    engine::LogCapture log;
    S::Instance().StartCoroutine(Failing());
    RunFrames(1);
    RunFrames(1);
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

#include "game/game_scene.h"

#include <gtest/gtest.h>

#include "framework/core/main_thread_action_container.h"
#include "game/testing/game_scene_fixture.h"
#include "match/flow/state_manager.h"
#include "match/presentation/pool_manager.h"

namespace {

// The real scene, started as the program starts it, run headless.
using GameSceneTest = GameSceneFixture;

TEST_F(GameSceneTest, StartsUpWithItsSingletonsAndFillsThePoolsOverTheFirstFrames) {
    EXPECT_TRUE(Corvane::MainThreadActionContainer::IsInstantiated());
    EXPECT_EQ(StateManager::Current(), &StateManager::Init);
    RunFrames(10);
    auto& pools = PoolManager::Instance();
    EXPECT_EQ(pools.crashEffectPool->IdleCount(), 5u);
    EXPECT_EQ(pools.wheelTrailPool->IdleCount(), 6u);
    bool ran = false;
    Corvane::MainThreadActionContainer::Instance().AddActionOnUpdate([&] { ran = true; });
    RunFrames(1);
    EXPECT_TRUE(ran);
}

}  // namespace

#include "game/game_scene.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "framework/core/main_thread_action_container.h"
#include "framework/core/settings_object.h"
#include "framework/storage/test_storage.h"
#include "match/flow/state_manager.h"
#include "match/presentation/pool_manager.h"

namespace {

// The real scene, started as the program starts it, run headless.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        StateManager::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
        LoadGameScene(scene);
    }
    void TearDown() override {
        StateManager::ResetForTests();
        Corvane::SettingsObjects::ResetAll();
    }

    Corvane::Storages::TestStorage storage;
    engine::Scene scene;
    engine::Loop loop{scene};
};

TEST_F(GameSceneTest, StartsUpWithItsSingletonsAndFillsThePoolsOverTheFirstFrames) {
    EXPECT_TRUE(Corvane::MainThreadActionContainer::IsInstantiated());
    EXPECT_EQ(StateManager::Current(), &StateManager::Init);
    loop.RunFrames(10, 1.0f / 60);
    auto& pools = PoolManager::Instance();
    EXPECT_EQ(pools.crashEffectPool->IdleCount(), 5u);
    EXPECT_EQ(pools.wheelTrailPool->IdleCount(), 6u);
    bool ran = false;
    Corvane::MainThreadActionContainer::Instance().AddActionOnUpdate([&] { ran = true; });
    loop.Frame(1.0f / 60);
    EXPECT_TRUE(ran);
}

}  // namespace

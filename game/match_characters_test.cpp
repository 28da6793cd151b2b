#include "game/match_characters.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/shoot_controller.h"
#include "match/actors/swipe_controller.h"
#include "match/flow/state_manager.h"
#include "match/presentation/pool_manager.h"
#include "match/progress/score_manager.h"

namespace {

// The real scene, started as the program starts it, run headless.
using MatchCharactersTest = GameSceneFixture;

TEST_F(MatchCharactersTest, TheHumanStandsStillUnderTheMatchRulesAsTheFourthChildWithItsSwipeAndBalls) {
    RunFrames(10);
    engine::GameObject* human = engine::GameObject::Find("Player");
    ASSERT_NE(human, nullptr);
    engine::Transform* rules = human->transform().parent();
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->name(), "GameRuleController");
    EXPECT_EQ(human->transform().GetSiblingIndex(), 3) << "the characters start at the fourth child";
    EXPECT_EQ(human->tag(), "Player");
    auto* holder = human->GetComponent<BallHolderController>();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->IsPlayer());
    EXPECT_EQ(holder->input.Get(), human->GetComponent<SwipeController>());
    EXPECT_NE(human->GetComponent<ShootController>(), nullptr);
    EXPECT_TRUE(holder->snowBallHoldPos);
    EXPECT_TRUE(human->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(ScoreManager::Instance().player.Get(), human);
    EXPECT_EQ(PoolManager::Instance().snowballPool->IdleCount(), 5u);
}

}  // namespace

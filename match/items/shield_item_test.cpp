/*
 * Sends a bot's balls at a character wearing a shield and checks what is left of the shield and
 * whether the body was hit. The fixture places both characters and starts the match, TakeShield
 * lays an item under the victim and waits out the growth, and Throw sets a ball on a straight path
 * to the centre. The tests then advance simulated time and look at the ball pool, the remaining
 * parts and the blow count.
 */
#include "match/items/shield_item.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/tween.h"
#include "match/items/items_test_support.h"

namespace {

using engine::Vector3;
using items_testing::ItemScene;
namespace math = engine::math;

// A character at the centre of the arena with a bot far away whose balls the test throws at it.
class ShieldItemTest : public ::testing::Test {
  protected:
    ShieldItemTest() {
        victim = &scene.Character("Victim", {0, 0, 0});
        bot = &scene.Character("Bot", {0, 0, -15});
        // A jump of the victim counts as a hit on its body, so blows stays 0 as long as the shield
        // stops the balls.
        victim->OnJumping.AddListener([this](Vector3) { ++blows; });
        scene.StartGame();
        scene.Steps(2);
    }

    // Takes a shield item lying where the victim stands; done once the shield has grown.
    engine::GameObject& TakeShield() {
        // Held as a Ref, so that it reads as null once the item is destroyed.
        engine::Ref<engine::GameObject> item = &scene.Place(BattleItemPrefabs::ShieldItem, {0, 0, 0});
        scene.Steps(2);
        EXPECT_FALSE(item.Get()) << "taken and gone";
        EXPECT_NE(victim->shield.Get(), nullptr);
        // The extra 0.05 s lets the growth finish, so that callers get the shield at full scale.
        scene.Seconds(ShieldItem::kGrowSeconds + 0.05f);
        return *victim->shield;
    }

    // A ball of the bot's, flying at the victim from distance along the ground direction (x, z).
    SnowBall& Throw(float x, float z, float distance = 4) {
        SnowBall& ball = scene.GiveBall(*bot, 1.0f);
        scene.Steps(1);
        // The anchor is cleared before the ball is placed, so that the bot no longer holds it.
        ball.HolderAnchor.Reset();
        // (x, z) has to be a unit vector for distance to hold: Throw(0, -1) starts at z = -4 and
        // heads toward +z, through the victim at the origin.
        ball.transform().SetPosition({x * distance, 0.6f, z * distance});
        ball.SetAccelDirection({-x, 0, -z});
        return ball;
    }

    ItemScene scene;
    BallHolderController* victim = nullptr;
    BallHolderController* bot = nullptr;
    int blows = 0;
};

TEST_F(ShieldItemTest, TheShieldGrowsRoundThePickerAndSpinsOnceEveryTwoSeconds) {
    engine::GameObject& shield = TakeShield();
    EXPECT_EQ(shield.transform().parent(), &victim->transform());
    EXPECT_FLOAT_EQ(shield.transform().localScale().x, ShieldItem::kShieldScale);
    EXPECT_EQ(ItemScene::ShieldParts(*victim), 3);
    const auto& parts = shield.GetComponent<ShieldParent>()->objs;
    EXPECT_NEAR(parts[1]->transform().localEulerAngles().y, 120, 0.01f);
    EXPECT_NEAR(parts[2]->transform().localEulerAngles().y, 240, 0.01f);
    const float before = shield.transform().localEulerAngles().y;
    scene.Seconds(0.5f);
    // Adding 360 before fmod copes with the angle wrapping during the turn: from 300 to 30 gives
    // -270 + 360 = 90.
    const float turned = std::fmod(shield.transform().localEulerAngles().y - before + 360, 360.0f);
    EXPECT_NEAR(turned, 90, 2) << "a quarter turn in half a second";
}

TEST_F(ShieldItemTest, AnEnemyBallTouchingAPartCrashesAndTakesThatPartOnly) {
    TakeShield();
    SnowBall& ball = Throw(0, -1);
    scene.Seconds(0.5f);
    EXPECT_TRUE(ItemScene::InPool(ball)) << "crashed";
    EXPECT_EQ(ItemScene::ShieldParts(*victim), 2);
    EXPECT_EQ(blows, 0) << "the body was not touched";
}

TEST_F(ShieldItemTest, TheCharactersOwnBallsPassThroughItsShield) {
    TakeShield();
    SnowBall& own = scene.GiveBall(*victim, 1.0f);
    scene.Seconds(0.5f);
    EXPECT_FALSE(ItemScene::InPool(own)) << "held inside the shield";
    victim->Shoot();
    scene.Seconds(0.5f);
    EXPECT_FALSE(ItemScene::InPool(own));
    EXPECT_GT(math::Distance(own.transform().position(), victim->transform().position()), 3) << "flew out";
    EXPECT_EQ(ItemScene::ShieldParts(*victim), 3);
}

TEST_F(ShieldItemTest, EachPartStopsOneBallAndTheBodyIsOpenOnceAllThreeAreUsed) {
    engine::GameObject& shield = TakeShield();
    engine::tween::Kill(shield.transform());  // hold the parts still so that each ball meets its own part
    engine::Ref<engine::GameObject> shieldRef = &shield;
    for (int i = 0; i < 3; ++i) {
        // The throws are 120 degrees apart like the parts, so each meets a different part whatever
        // angle the spin was stopped at; i = 1 comes from about (0.87, -0.5).
        const float yaw = 120.0f * static_cast<float>(i) * math::kDeg2Rad;
        SnowBall& ball = Throw(std::sin(yaw), std::cos(yaw));
        scene.Seconds(0.5f);
        EXPECT_TRUE(ItemScene::InPool(ball)) << "ball " << i;
        EXPECT_EQ(ItemScene::ShieldParts(*victim), 2 - i) << "ball " << i;
    }
    // The shield's own Update has to run once more to find that no part is left.
    scene.Steps(1);
    EXPECT_FALSE(shieldRef.Get()) << "a used-up shield goes";
    EXPECT_EQ(blows, 0);
    Throw(0, 1);
    scene.Seconds(0.5f);
    EXPECT_EQ(blows, 1) << "the fourth ball blows the body away";
}

TEST_F(ShieldItemTest, ANewShieldTakesThePlaceOfTheOldOne) {
    engine::Ref<engine::GameObject> first = &TakeShield();
    // One part is spent first, so that the three parts counted at the end can only belong to a
    // fresh shield.
    SnowBall& ball = Throw(0, -1);
    scene.Seconds(0.5f);
    ASSERT_TRUE(ItemScene::InPool(ball));
    engine::GameObject& second = TakeShield();
    EXPECT_FALSE(first.Get());
    EXPECT_NE(&second, first.Get());
    EXPECT_EQ(ItemScene::ShieldParts(*victim), 3);
}

}  // namespace

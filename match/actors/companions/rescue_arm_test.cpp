/*
 * Checks the crane arm in a running match. One test drives it directly through Rescue and Bye, the
 * other drops a bot and then the human below the ground and lets the match decide whether the arm
 * appears. The fixture builds the human's companions, takes the arm from them and starts the
 * match, so each test begins with play under way and then advances time by steps or seconds.
 */
#include "match/actors/companions/rescue_arm.h"

#include <gtest/gtest.h>

#include "game/character_companions.h"
#include "match/actors/companions/companions_test_support.h"

namespace {

using actors_testing::MatchScene;
using engine::Vector3;

// The human with the scene's crane arm, in a match.
class RescueArmTest : public ::testing::Test {
  protected:
    RescueArmTest() {
        human = &match.Character(BallHolderController::HumanName, {6, 0, 6});
        BuildCharacterCompanions(human->gameObject());
        arm = human->RescueObject.Get();
        match.StartGame();
        match.Steps(1);
    }

    bool Shown() const { return arm->gameObject().activeInHierarchy(); }
    float Height() const { return arm->transform().localPosition().y; }
    // The claws' turns about z, degrees in (-180, 180].
    static float Turn(const engine::Transform& claw) {
        // A claw at 330 degrees reads as -30, so the mirrored claw can be compared with a plain
        // negated angle.
        const float z = claw.localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // The claws mirror each other: for an angle of 30, arm1 must read 30 and arm2 -30.
    void ExpectClaws(float angle, const char* when) const {
        EXPECT_NEAR(Turn(*arm->arm1), angle, 0.01f) << when;
        EXPECT_NEAR(Turn(*arm->arm2), -angle, 0.01f) << when;
    }
    Vector3 Followed() const { return arm->playerConstraint->transform().position(); }

    MatchScene match;
    BallHolderController* human = nullptr;
    RescueArm* arm = nullptr;
};

TEST_F(RescueArmTest, TheArmComesDownOverTheHumanGripsItAndRisesAwayWhenLetGo) {
    ASSERT_NE(arm, nullptr);
    EXPECT_FALSE(Shown()) << "hidden from the start";
    human->rigidbody()->isKinematic = true;  // held where the test puts it

    arm->Rescue();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(arm->playerConstraint->constraintActive);
    EXPECT_FLOAT_EQ(Height(), RescueArm::kAppearHeight);
    ExpectClaws(arm->openAngle, "open on the way down");
    match.Seconds(0.12f);
    EXPECT_FLOAT_EQ(Height(), RescueArm::kGripHeight);
    ExpectClaws(arm->handleAngle, "gripping");
    human->transform().SetPosition({3, 2, -1});
    match.Steps(1);
    EXPECT_EQ(Followed(), Vector3(3, 2, -1)) << "it follows the body";

    arm->Bye();
    EXPECT_FALSE(arm->playerConstraint->constraintActive);
    ExpectClaws(arm->openAngle, "letting go");
    // Moved after Bye, so a constraint that was still active would drag the followed point to the
    // origin.
    human->transform().SetPosition({0, 0, 0});
    match.Seconds(0.5f);
    EXPECT_EQ(Followed(), Vector3(3, 2, -1)) << "left behind";
    EXPECT_GT(Height(), RescueArm::kGripHeight);
    EXPECT_LT(Height(), RescueArm::kLeaveHeight);
    EXPECT_TRUE(Shown());
    // Brings the time since Bye to 1.05 s; at 0.5 s the arm was still between its grip and leave
    // heights.
    match.Seconds(0.55f);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Height(), RescueArm::kLeaveHeight);
}

TEST_F(RescueArmTest, TheHumansRescuedFallShowsTheArmForTheFlightAndABotsDoesNot) {
    BallHolderController& bot = match.Character("Bot", {-6, 0, -6});
    bot.LifeCount = 1;
    match.Steps(1);
    bot.rigidbody()->MovePosition({-6, -6, -6});
    match.Steps(1);
    // Without a real rescue of the bot, the hidden arm would prove nothing.
    ASSERT_TRUE(bot.IsRescued());
    EXPECT_FALSE(Shown()) << "the arm is the human's";

    human->LifeCount = 1;
    human->rigidbody()->MovePosition({6, -6, 6});
    match.Steps(1);
    ASSERT_TRUE(human->IsRescued());
    EXPECT_TRUE(Shown()) << "shown at once";
    match.Seconds(2.1f);
    EXPECT_TRUE(Shown()) << "through the flight";
    EXPECT_NEAR(Followed().x, human->transform().position().x, 1e-4f);
    EXPECT_TRUE(arm->playerConstraint->constraintActive);
    // The flight is still on after 2.1 s and must be over by 2.4 s.
    match.Seconds(0.3f);
    ASSERT_FALSE(human->IsRescued());
    EXPECT_FALSE(arm->playerConstraint->constraintActive) << "sent away as the flight ends";
    match.Seconds(1.1f);
    EXPECT_FALSE(Shown());
}

}  // namespace

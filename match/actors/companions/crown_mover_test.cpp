/*
 * Takes one human character's crown through a won match: hidden and still during play, shown at
 * zero scale on Success, full size a second later, still turning in Result, gone in Back. The
 * fixture builds the scene and starts the match; the test then shifts the states by hand and lets
 * time pass between checks.
 */
#include "match/actors/companions/crown_mover.h"

#include <gtest/gtest.h>

#include "game/character_companions.h"
#include "match/actors/companions/companions_test_support.h"

namespace {

using actors_testing::MatchScene;
using engine::Vector3;
using S = StateManager;

class CrownMoverTest : public ::testing::Test {
  protected:
    CrownMoverTest() {
        human = &match.Character(BallHolderController::HumanName, {2, 0, 3});
        // Kinematic, so that gravity and collisions leave the human where it was put.
        human->GetComponent<engine::Rigidbody>()->isKinematic = true;
        BuildCharacterCompanions(human->gameObject());
        crown = match.rules->Find("Crown")->GetComponentInChildren<CrownMover>(true);
        match.StartGame();
        match.Steps(1);
    }

    bool Shown() const { return crown->gameObject().activeInHierarchy(); }
    float Yaw() const { return crown->transform().localEulerAngles().y; }

    MatchScene match;
    BallHolderController* human = nullptr;
    CrownMover* crown = nullptr;
};

TEST_F(CrownMoverTest, TheCrownPopsUpOnAWinTurnsAQuarterTurnASecondAndGoesWhenThePlayerLeaves) {
    ASSERT_NE(crown, nullptr);
    EXPECT_FALSE(Shown()) << "hidden during the match";
    match.Seconds(1);
    EXPECT_FLOAT_EQ(Yaw(), 0) << "still while the match runs";

    S::Instance().ShiftTo(S::Success);
    EXPECT_TRUE(Shown());
    // Show sets the scale to zero within the shift itself, before the tween has had time to run.
    EXPECT_EQ(crown->transform().localScale(), Vector3(0));
    match.Seconds(0.5f);
    EXPECT_GT(crown->transform().localScale().x, 0);
    match.Seconds(0.5f);
    EXPECT_NEAR(crown->transform().localScale().x, 1, 1e-4f) << "grown in 1 s";
    // The slack of 2 degrees is about 0.022 s of turning at 90 degrees per second.
    EXPECT_NEAR(Yaw(), 90, 2) << "a quarter turn in the second since the win";
    // Above the winner's head.
    const Vector3 head = human->transform().position();
    EXPECT_NEAR(crown->transform().position().x, head.x, 1e-4f);
    EXPECT_GT(crown->transform().position().y, head.y + 1);

    S::Instance().ShiftTo(S::Result);
    match.Seconds(1);
    EXPECT_NEAR(Yaw(), 180, 2) << "still turning on the result screen";
    S::Instance().ShiftTo(S::Back);
    EXPECT_FALSE(Shown()) << "gone as the player leaves";
}

}  // namespace

/*
 * Drives balls through a stepped physics scene and checks how they grow, clash, hit characters and
 * return to the pool. Balls come either straight from the pool, with no owner, or through
 * GiveBall, which ties them to a holder who can shoot them. Listeners on the characters' events
 * record blows, and are added before the game starts. The last two tests cover the easier rules of
 * the human's first match.
 */
#include "match/actors/snow_ball.h"

#include <gtest/gtest.h>

#include <memory>

#include "match/actors/actors_test_support.h"

namespace {

using actors_testing::MatchScene;
using engine::Vector3;

// Holds a fate for each ball, because the two can end differently.
struct ClashCase {
    float small;
    float big;
    bool bounce;
    SnowBall::ClashOutcome smallFate;
    SnowBall::ClashOutcome bigFate;
};

using O = SnowBall::ClashOutcome;

// The size gaps are 0.15 and 0.25 without bouncing, then 0.4 and 0.6 with it. The last row shows
// that bouncing has a limit too: at a gap of 0.6 the smaller ball breaks even though bouncing is
// on.
const ClashCase kClashes[] = {
    {1.0f, 1.15f, false, O::Breaks, O::Breaks},  // within 0.2 of each other: both break
    {1.0f, 1.25f, false, O::Breaks, O::Survives},
    {1.0f, 1.4f, true, O::Bounces, O::Bounces},
    {1.0f, 1.6f, true, O::Breaks, O::Survives},
};

// A free ball at position: no holder, no gravity, as a shot ball in flight.
SnowBall& FreeBall(float size, Vector3 position) {
    // Init is skipped, so no anchor pulls the ball back. With gravity off it hovers where it is
    // put, and ExpectFate can later read gravity as the sign of a bounce.
    SnowBall& ball = PoolManager::Instance().snowballPool->Rent();
    ball.SetSize(size);
    ball.transform().SetPosition(position);
    ball.rigid()->useGravity = false;
    return ball;
}

// Being in the pool tells a broken ball from the others; gravity then tells a bounced ball from a
// survivor, since FreeBall switched it off.
void ExpectFate(MatchScene& match, SnowBall& ball, O fate, const char* which) {
    SCOPED_TRACE(which);
    switch (fate) {
        case O::Breaks:
            EXPECT_TRUE(MatchScene::InPool(ball));
            break;
        case O::Survives:
            EXPECT_FALSE(MatchScene::InPool(ball));
            EXPECT_FALSE(ball.rigid()->useGravity);
            break;
        case O::Bounces:
            EXPECT_FALSE(MatchScene::InPool(ball));
            EXPECT_TRUE(ball.rigid()->useGravity);
            // The clash test sets only a body velocity, so a direction this long comes from the
            // bounce.
            EXPECT_GT(engine::math::Magnitude(ball.AccelDirection()), 1.0f) << "flies off, tilted up";
            break;
    }
    (void)match;
}

TEST(SnowBallClashTest, BallsThatMeetSettleTheClashBySizeWhicheverHearsOfItFirst) {
    for (const ClashCase& c : kClashes) {
        // Both rent orders are tried so that the result cannot depend on which ball was set up
        // first.
        for (bool smallRentedFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.small << " vs " << c.big << (c.bounce ? " bounce" : "")
                                            << (smallRentedFirst ? " small first" : " big first"));
            auto match = std::make_unique<MatchScene>();
            // Set on a fresh scene for each run, before the game starts.
            MatchScene::Tune("enable_snowball_bounce", c.bounce);
            match->StartGame();
            SnowBall* small = nullptr;
            SnowBall* big = nullptr;
            if (smallRentedFirst) {
                small = &FreeBall(c.small, {-3, 2, 0});
                big = &FreeBall(c.big, {0, 2, 0});
            } else {
                big = &FreeBall(c.big, {0, 2, 0});
                small = &FreeBall(c.small, {-3, 2, 0});
            }
            // Only the smaller ball moves; the bigger one waits at the same height, 3 m along x.
            small->rigid()->SetVelocity({5, 0, 0});
            match->Steps(30);
            ExpectFate(*match, *small, c.smallFate, "smaller");
            ExpectFate(*match, *big, c.bigFate, "bigger");
        }
    }
}

TEST(SnowBallTest, GrowthSlowsWithSizeAndFollowsTheRatio) {
    struct Case {
        float size;
        float ratio;
        float distance;
        float grown;
    };
    // The expected sizes follow size + ratio x distance / (size + 0.1). From 0.6, one metre at 0.2
    // adds 0.2 / 0.7, about 0.29; from zero, the 0.1 keeps the divisor above zero, and 0.02 / 0.1
    // gives 0.2.
    const Case cases[] = {
        {0.6f, 0.2f, 1.0f, 0.6f + 0.2f / 0.7f},
        {0.0f, 0.2f, 0.1f, 0.2f},
        {2.9f, 0.3f, 2.0f, 2.9f + 0.6f / 3.0f},
    };
    MatchScene match;
    for (const Case& c : cases) {
        SnowBall& ball = FreeBall(c.size, {0, 5, 0});
        ball.SetSizeUpRatio(c.ratio);
        ball.UpdateSize(c.distance);
        EXPECT_NEAR(ball.Size(), c.grown, 1e-5f) << c.size;
        EXPECT_NEAR(ball.transform().localScale().x, c.grown, 1e-5f);
    }
}

TEST(SnowBallTest, AHeldBallFollowsItsAnchorAndIgnoresItsOwnHolder) {
    MatchScene match;
    BallHolderController& holder = match.Character("Bot");
    int jumps = 0;
    holder.OnJumping.AddListener([&](Vector3) { ++jumps; });
    match.StartGame();
    SnowBall& ball = match.GiveBall(holder, 2.0f);  // big enough to overlap the body
    match.Steps(50);
    EXPECT_FALSE(MatchScene::InPool(ball));
    EXPECT_EQ(holder.heldBall.Get(), &ball);
    // OnJumping carries the force of a blow, so no call means the holder was not treated as hit by
    // its own ball.
    EXPECT_EQ(jumps, 0);
    // Taken back to the anchor at every step, whatever the floor and the body pushed it by in the step before.
    EXPECT_LT(engine::math::Distance(ball.transform().position(), holder.snowBallHoldPos->position()), 0.3f);
    EXPECT_LT(engine::math::Distance(holder.transform().position(), Vector3(0)), 0.1f) << "the ball hardly moves it";
}

TEST(SnowBallTest, AShotBallBlowsAwayTheCharacterItHitsAndCrashes) {
    MatchScene match;
    BallHolderController& attacker = match.Character("Attacker", {0, 0, -6});
    BallHolderController& victim = match.Character("Victim", {0, 0, 0});
    std::vector<Vector3> forces;
    int hitsByAttacker = 0;
    victim.OnJumping.AddListener([&](Vector3 f) { forces.push_back(f); });
    attacker.OnHitSnowballToPlayer.AddListener([&] { ++hitsByAttacker; });
    match.StartGame();
    SnowBall& ball = match.GiveBall(attacker, 1.0f);
    // Init puts the ball at its anchor only from the next physics step, so it needs time to arrive
    // before the shot.
    match.Steps(2);
    attacker.Shoot();
    // At the default 0.28 m per step, 40 steps cover 11.2 m, more than the 6 m between the two
    // characters.
    match.Steps(40);
    EXPECT_TRUE(MatchScene::InPool(ball));
    // Exactly one blow is expected, and the assertion also guards the indexing below.
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_EQ(hitsByAttacker, 1);
    // Straight ahead: all the push is forward, and the lift is 0.7 of it.
    EXPECT_NEAR(forces[0].x, 0, 1.0f);
    EXPECT_GT(forces[0].z, 750.0f);
    EXPECT_NEAR(forces[0].y, 0.7f * forces[0].z, 2.0f);
    // The blow is credited to the ball's owner.
    EXPECT_EQ(victim.lastBlowPlayer.Get(), &attacker);
    EXPECT_GT(victim.rigidbody()->velocity().z, 5.0f);
}

TEST(SnowBallTest, AShotBallLeavingTheArenaCrashesInTheDeadAreaAndItsHolderMakesANewOne) {
    MatchScene match;
    // Two metres from the edge, so the shot soon leaves the floor.
    BallHolderController& holder = match.Character("Bot", {0, 0, actors_testing::kFloorHalf - 2});
    match.StartGame();
    SnowBall& ball = match.GiveBall(holder, 0.8f);
    match.Steps(2);
    holder.Shoot();
    // Shoot empties the hand at once, before another step runs.
    EXPECT_FALSE(holder.heldBall);
    match.Steps(150);
    EXPECT_TRUE(MatchScene::InPool(ball));
    // Stops the test here if there is no new ball, since the next line dereferences it.
    ASSERT_TRUE(holder.heldBall) << "a new ball 0.5 s after the shot";
    EXPECT_NEAR(holder.heldBall->Size(), 0, 0.01f);
}

TEST(SnowBallTest, BallsStillOutWhenTheTitleOpensGoBackToThePool) {
    MatchScene match;
    match.StartGame();
    SnowBall& ball = FreeBall(1.0f, {0, 3, 0});
    // The states are entered in this order, ending with the one that leads back to the title. The
    // ball has no owner, so its return does not depend on a holder.
    for (auto* s : {&StateManager::Success, &StateManager::Result, &StateManager::Back}) {
        StateManager::Instance().ShiftTo(*s);
    }
    EXPECT_TRUE(MatchScene::InPool(ball));
    EXPECT_EQ(ball.transform().position(), Vector3(0));
}

}  // namespace

namespace {

TEST(SnowBallEasyFirstMatchTest, TheHumansBallGrowsFasterAndEnemyBallsPushItLessInTheFirstMatchOfTheSecondMode) {
    struct Case {
        bool secondMode;
        int rank;
        bool humanOwns;
        float growthFactor;
    };
    // The factor applies only to the human's ball in the second mode: 2 at ranks 0 and 10, 1.8 at
    // 14, and back to 1 at 40.
    const Case cases[] = {
        {false, 0, true, 1.0f}, {true, 0, true, 2.0f},  {true, 10, true, 2.0f},
        {true, 14, true, 1.8f}, {true, 40, true, 1.0f}, {true, 0, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "second mode " << c.secondMode << " rank " << c.rank << " human "
                                        << c.humanOwns);
        MatchScene match;
        MatchScene::Tune("enable_daily_mission_second", c.secondMode);
        ScoreManager& score = ScoreManager::Instance();
        // Rank 0 needs no experience, and the lookup below would otherwise be asked for rank -1.
        if (c.rank > 0)
            score.AddExp(static_cast<int>(ScoreManager::GetTotalRequreExp(c.rank - 1)), false);
        ASSERT_EQ(score.Rank(), c.rank);
        BallHolderController& owner = match.Character(c.humanOwns ? BallHolderController::HumanName : "Bot");
        match.StartGame();
        ASSERT_TRUE(score.IsFirstResult()) << "the first match is being played";
        SnowBall& ball = match.GiveBall(owner, 0.6f);
        ball.UpdateSize(1.0f);
        // Plain growth over one metre is 0.2 / 0.7, about 0.286, so a factor of 2 gives about
        // 0.571.
        EXPECT_NEAR(ball.Size() - 0.6f, c.growthFactor * 0.2f / 0.7f, 1e-5f);
    }
}

TEST(SnowBallEasyFirstMatchTest, AnEnemyBallPushesTheHumanLittleAndOnlyLiftsItWhileItHasJustTouchedTheGround) {
    for (const bool justTouched : {false, true}) {
        SCOPED_TRACE(justTouched);
        MatchScene match;
        MatchScene::Tune("enable_daily_mission_second", true);
        BallHolderController& human = match.Character(BallHolderController::HumanName, {0, 0, 0});
        BallHolderController& bot = match.Character("Bot", {0, 0, -6});
        std::vector<Vector3> forces;
        human.OnJumping.AddListener([&](Vector3 f) { forces.push_back(f); });
        match.StartGame();
        match.Steps(2);
        match.GiveBall(bot, 1.0f);
        match.Steps(1);
        bot.Shoot();
        // Stops at the first blow, or after 40 steps if none lands.
        for (int i = 0; i < 40 && forces.empty(); ++i) {
            // Written again before each step, so the flag has the wanted value going into the step
            // in which the ball hits.
            human.isFallGround = justTouched;
            match.Steps(1);
        }
        ASSERT_EQ(forces.size(), 1u);
        EXPECT_NEAR(forces[0].x, 0, 1e-3f);
        EXPECT_GT(forces[0].y, 500.0f);
        // Straight ahead the lift is 0.7 of the full push; the push itself keeps 0.2 of it, or none.
        EXPECT_NEAR(forces[0].z / forces[0].y, justTouched ? 0 : 0.2f / 0.7f, 1e-3f);
    }
}

}  // namespace

/*
 * Puts characters into a small match scene, moves it on by fixed steps or seconds, and checks what
 * their bodies then do. Most tests create the characters, start the match, act on a body directly
 * (a hit, a shot, a steering direction, a fall) and then read its state or what its event
 * listeners recorded. Table tests rebuild the scene for each case, so no ball, kill or singleton
 * state carries over. Kill counts and invincibility are set only after the match has started,
 * because the countdown clears the first and each physics step uses up the second.
 */
#include "match/actors/ball_holder_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/actors/actors_test_support.h"

namespace {

using actors_testing::MatchScene;
using engine::Vector3;
namespace math = engine::math;

// Drops the height, so that a body settling on the floor doesn't count as distance moved.
Vector3 Horizontal(Vector3 v) {
    v.y = 0;
    return v;
}

// Adds the difference to the present experience, so it works from any starting amount. The
// assertion leaves only this helper: after a failure the calling test still goes on.
void SetHumanRank(int rank) {
    ScoreManager& score = ScoreManager::Instance();
    score.AddExp(static_cast<int>(ScoreManager::GetTotalRequreExp(rank - 1)) - score.Exp(), false);
    ASSERT_EQ(score.Rank(), rank);
}

// A match under way with the characters a test asks for.
class BallHolderTest : public ::testing::Test {
  protected:
    // A fresh scene for the next case of a table; the one before goes first, as singletons are one at a time.
    MatchScene& Fresh() {
        // Assignment alone would build the new scene while the old one still existed. Characters
        // and balls taken from the old scene must not be used after this call.
        scene.reset();
        scene = std::make_unique<MatchScene>();
        return *scene;
    }
    // All three sensitivities get the same value, so a step has the same length with individual
    // difficulty on or off: blending two equal ends gives that value at any victory rate.
    BallHolderController& Character(const std::string& name, Vector3 at) {
        BallHolderController& c = scene->Character(name, at);
        c.MoveSensitivityWhenPlayerLose = c.MoveSensitivityWhenPlayerWin = kSensitivity;
        c.MoveSensitivity = kSensitivity;
        return c;
    }
    void Start() {
        scene->StartGame();
        scene->Steps(2);
    }
    // Drops a character into the dead area under the arena.
    void Drown(BallHolderController& c) {
        // Keeps x and z, because a rescue looks for its safe point from where the body is. The
        // single step lets the trigger fire, which leads to Fall.
        c.rigidbody()->MovePosition({c.transform().position().x, -6, c.transform().position().z});
        scene->Steps(1);
    }

    // Without a ball the speed factor is 2, so a body of scale 1 at full steering moves 0.2 m per
    // physics step.
    static constexpr float kSensitivity = 0.1f;
    std::unique_ptr<MatchScene> scene = std::make_unique<MatchScene>();
};

TEST_F(BallHolderTest, OnlyABallOfAtLeastShootableSizeIsShot) {
    struct Case {
        float size;
        bool shot;
    };
    BallHolderController& bot = Character("Bot", {0, 0, 0});
    Start();
    // Shoot refuses only sizes below kShootableSize, so exactly 0.6 goes through.
    for (const Case c : {Case{0.59f, false}, Case{0.6f, true}}) {
        SnowBall& ball = scene->GiveBall(bot, c.size);
        bot.Shoot();
        EXPECT_EQ(!bot.heldBall, c.shot) << c.size;
        if (c.shot) {
            EXPECT_NEAR(math::Distance(ball.AccelDirection(), bot.transform().forward()), 0, 1e-5f);
            EXPECT_TRUE(ball.rigid()->useGravity);
            EXPECT_FLOAT_EQ(ball.SizeUpRatio(), 0.3f);
            EXPECT_FALSE(ball.HolderAnchor);
        } else {
            // The bot forgets the ball before it crashes, as in OnHitBySnowBall: OnDestroyOwnsBall
            // ignores a ball that is no longer held, so no replacement gets scheduled for it.
            bot.heldBall.Reset();
            ball.Crash(false);
        }
    }
}

TEST_F(BallHolderTest, DuringTheCountdownTheBallStaysHeld) {
    BallHolderController& bot = Character("Bot", {0, 0, 0});
    // Shifts the states by hand to stop in the countdown, where Shoot keeps the ball in place.
    for (auto* s : {&StateManager::Title, &StateManager::Matching, &StateManager::CountDown}) {
        StateManager::Instance().ShiftTo(*s);
    }
    scene->Steps(2);
    SnowBall& ball = scene->GiveBall(bot, 1.0f);
    bot.Shoot();
    EXPECT_EQ(bot.heldBall.Get(), &ball);
    // Shoot still schedules a new ball after 0.5 s, even in the countdown. One second is enough
    // for that routine to wake, find the hand full and end.
    scene->Seconds(1);
    EXPECT_EQ(bot.heldBall.Get(), &ball) << "the new ball gives up while one is held";
}

TEST_F(BallHolderTest, SmallBallsInvincibilityAndShieldsLeaveTheBodyUntouched) {
    struct Case {
        const char* what;
        float ballSize;
        float invincible;
        bool taken;
    };
    // The victim's scale is 2, so the limit is 0.4 x 2 = 0.8, and a ball of exactly that size
    // counts. The invincible case uses size 3, so that only the invincibility can turn the hit
    // away.
    const Case cases[] = {
        {"below 0.4 of the body's scale", 0.79f, 0, false},
        {"at 0.4 of the body's scale", 0.8f, 0, true},
        {"while invincible", 3.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        BallHolderController& victim = Character("Victim", {0, 0, 0});
        BallHolderController& blower = Character("Blower", {5, 0, 0});
        victim.transform().SetLocalScale(Vector3(2));
        scene->StartGame();
        scene->Steps(2);
        SnowBall& held = scene->GiveBall(victim, 1.0f);
        victim.startInvincibleSpan(c.invincible);
        int jumps = 0;
        victim.OnJumping.AddListener([&](Vector3) { ++jumps; });
        // A hit that counts rents one effect for 1.6 s, so it is still missing from the pool one
        // step later.
        const size_t blowEffects = PoolManager::Instance().blowEffectPool->IdleCount();
        victim.OnHitBySnowBall({0, 500, 500}, c.ballSize, &blower);
        scene->Steps(1);
        EXPECT_EQ(jumps, c.taken ? 1 : 0);
        EXPECT_EQ(MatchScene::InPool(held), c.taken);
        EXPECT_EQ(PoolManager::Instance().blowEffectPool->IdleCount(), c.taken ? blowEffects - 1 : blowEffects);
        EXPECT_EQ(victim.lastBlowPlayer.Get(), c.taken ? &blower : nullptr);
        // Only z is compared, since gravity changes the upward part.
        if (c.taken) {
            // 500 m/s² for one 0.02 s step.
            EXPECT_NEAR(victim.rigidbody()->velocity().z, 10, 1.5f);
        } else {
            EXPECT_NEAR(math::Magnitude(victim.rigidbody()->velocity()), 0, 0.05f);
        }
    }
}

TEST_F(BallHolderTest, TheSpeedFactorFallsWithTheBallSizeAndBotsUnderTheLevelLayoutFollowTheHumansRank) {
    struct Case {
        const char* who;
        bool levelSetting;
        int humanRank;
        float ballSize;  // 0 for no ball
        float factor;
    };
    // A ball of 0.6 gives 1 + 0.2 / 0.8 = 1.25. Bots under the level layout multiply this by 0.5
    // up to rank 10, then by 0.025 more per rank: 0.5 + 10 x 0.025 = 0.75 at rank 20 and 1 at rank
    // 30. Rank 40 shows the cap, and the human's row shows that rank doesn't slow the human.
    const Case cases[] = {
        {"Bot", false, 1, 0, 2.0f},
        {"Bot", false, 1, 0.6f, 1.25f},
        {"Bot", false, 1, 3.0f, 1 + 0.2f / 3.2f},
        {BallHolderController::HumanName, true, 10, 0.6f, 1.25f},
        {"Bot", true, 10, 0.6f, 0.5f * 1.25f},
        {"Bot", true, 20, 0.6f, 0.75f * 1.25f},
        {"Bot", true, 30, 0.6f, 1.25f},
        {"Bot", true, 40, 0.6f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.who << " level " << c.levelSetting << " rank " << c.humanRank << " ball "
                                        << c.ballSize);
        Fresh();
        MatchScene::Tune("enable_level_setting", c.levelSetting);
        SetHumanRank(c.humanRank);
        BallHolderController& body = Character(c.who, {0, 0, 0});
        scene->StartGame();
        scene->Steps(1);
        if (c.ballSize > 0)
            scene->GiveBall(body, c.ballSize);
        EXPECT_NEAR(body.SpeedFactor(), c.factor, 1e-5f);
    }
}

TEST_F(BallHolderTest, SteeringIsSquaredSidewaysAndTakenAsItIsForward) {
    struct Case {
        Vector3 direction;
        float share;  // of the full step
    };
    // Sideways steering is multiplied by its own absolute value, so 0.5 becomes 0.25 and the sign
    // is kept; 0.5 forward stays 0.5. Zero steering returns before the move and before OnRun.
    const Case cases[] = {
        {{1, 0, 0}, 1.0f},
        {{0.5f, 0, 0}, 0.25f},
        {{0, 0, 0.5f}, 0.5f},
        {{0, 0, 0}, 0.0f},
    };
    constexpr int kSteps = 10;
    const float fullStep = 2.0f * kSensitivity;  // no ball: speed factor 2
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << ", " << c.direction.z);
        Fresh();
        BallHolderController& body = Character("Bot", {0, 0, 0});
        body.MoveSensitivityWhenPlayerLose = body.MoveSensitivityWhenPlayerWin = kSensitivity;
        float run = 0;
        int runs = 0;
        body.OnRun.AddListener([&](float d) {
            run += d;
            ++runs;
        });
        scene->StartGame();
        scene->Steps(1);
        body.input->SetDirection(c.direction);
        const Vector3 start = body.transform().position();
        scene->Steps(kSteps);
        const float moved = math::Magnitude(Horizontal(body.transform().position() - start));
        EXPECT_NEAR(moved, c.share * fullStep * kSteps, 0.01f);
        // The path is straight, so the step lengths reported by OnRun add up to the net
        // displacement.
        EXPECT_NEAR(run, moved, 0.01f);
        EXPECT_EQ(runs, c.share > 0 ? kSteps : 0) << "no steering, no run";
        // Zero steering has no heading to compare with, and Movement leaves the rotation as it
        // was.
        if (c.share > 0) {
            EXPECT_NEAR(math::Distance(body.transform().forward(), math::Normalized(c.direction)), 0, 1e-3f);
        }
    }
}

TEST_F(BallHolderTest, ALockedInputStopsTheBodyButInvincibilityStillRunsOut) {
    BallHolderController& bot = Character("Bot", {0, 0, 0});
    Start();
    bot.input->SetDirection({1, 0, 0});
    bot.input->SetLocked(true);
    bot.startInvincibleSpan(0.5f);
    // PhysicsStep takes time off the invincibility before it looks at the lock. Were the lock
    // ignored, these 25 steps would carry the body about 5 m along x.
    scene->Seconds(0.5f);
    EXPECT_NEAR(bot.transform().position().x, 0, 1e-3f);
    EXPECT_FALSE(bot.IsInvincible());
}

TEST_F(BallHolderTest, AKnockOutWithoutALifeKillsTheCharacterAndTheBlowerGrowsByItsVictimsKills) {
    struct Case {
        int victimKills;
        float growth;
    };
    // The blower grows by 0.5 x (victim's kills + 1): 0.5 for a victim without kills, 1.5 for one
    // with two.
    for (const Case c : {Case{0, 0.5f}, Case{2, 1.5f}}) {
        SCOPED_TRACE(c.victimKills);
        Fresh();
        BallHolderController& victim = Character("Victim", {0, 0, 0});
        BallHolderController& blower = Character("Blower", {8, 0, 0});
        std::vector<std::string> log;
        victim.OnDead.AddListener([&] { log.push_back("dead"); });
        victim.OnRevive.AddListener([&] { log.push_back("revive"); });
        blower.OnKillPlayer.AddListener([&](int kills, BallHolderController& who) {
            log.push_back("kill " + std::to_string(kills) + " " + who.name());
        });
        scene->StartGame();
        scene->Steps(2);
        // Set after the start, because the countdown resets every kill count to 0.
        victim.killCount = c.victimKills;
        // The hit records the blower as lastBlowPlayer; without it Fall would have nobody to
        // credit.
        victim.OnHitBySnowBall({0, 100, 0}, 1.0f, &blower);
        Drown(victim);
        Drown(victim);  // a second touch of the dead area changes nothing
        // Fall credits the blower before it raises OnDead, so the kill comes first.
        EXPECT_EQ(log, (std::vector<std::string>{"kill " + std::to_string(c.victimKills) + " Victim", "dead"}));
        EXPECT_TRUE(victim.isDead);
        EXPECT_FALSE(victim.rigidbody()->isKinematic);
        EXPECT_EQ(blower.killCount, 1);
        // The growth takes 0.3 s and overshoots on the way, so the scale is read only once it has
        // settled.
        scene->Seconds(0.5f);
        EXPECT_NEAR(blower.transform().localScale().x, 1 + c.growth, 1e-4f);
        // The countdown of the next match brings the character back.
        for (auto* s : {&StateManager::LosePlayer, &StateManager::Result, &StateManager::Back, &StateManager::Matching,
                        &StateManager::CountDown}) {
            StateManager::Instance().ShiftTo(*s);
        }
        EXPECT_FALSE(victim.isDead);
        EXPECT_EQ(blower.killCount, 0);
    }
}

TEST_F(BallHolderTest, AFallWithASpareLifeFliesBackAndLeavesTheBodyInvincibleForThreeSeconds) {
    BallHolderController& victim = Character("Victim", {6, 0, 6});
    BallHolderController& blower = Character("Blower", {-8, 0, 0});
    victim.LifeCount = 1;
    std::vector<std::string> log;
    victim.OnDead.AddListener([&] { log.push_back("dead"); });
    victim.OnRevive.AddListener([&] { log.push_back("revive"); });
    victim.OnHitSnowballToSnowball.AddListener([&] { log.push_back("rescued"); });
    blower.OnKillPlayer.AddListener([&](int, BallHolderController&) { log.push_back("credited"); });
    Start();
    victim.OnHitBySnowBall({0, 100, 0}, 1.0f, &blower);
    Drown(victim);
    // With a life left the order is reversed: Rescue raises its events first and the blower is
    // credited afterwards, though nobody died.
    EXPECT_EQ(log, (std::vector<std::string>{"revive", "rescued", "credited"}));
    EXPECT_EQ(victim.LifeCount, 0);
    EXPECT_TRUE(victim.IsRescued());
    EXPECT_TRUE(victim.rigidbody()->isKinematic);
    EXPECT_EQ(blower.killCount, 1);
    // The flight ends 2.3 s after the fall, so the checks at 2.2 s and 2.4 s lie on either side of
    // it.
    scene->Seconds(2.2f);
    EXPECT_TRUE(victim.IsRescued()) << "0.3 s wait and 2 s flight";
    scene->Seconds(0.2f);
    EXPECT_FALSE(victim.IsRescued());
    EXPECT_FALSE(victim.rigidbody()->isKinematic);
    // Over the nearest safe spot, at the flight's height.
    const Vector3 spot = actors_testing::kSpawnPoints[0];
    EXPECT_NEAR(math::Distance(victim.transform().position(), {spot.x, 4, spot.z}), 0, 0.1f);
    EXPECT_TRUE(victim.IsInvincible());
    int jumps = 0;
    victim.OnJumping.AddListener([&](Vector3) { ++jumps; });
    // The 3 s of invincibility began about 0.1 s ago, when the flight ended. This wait reaches
    // about 2.6 s of it, and the next one about 3.2 s.
    scene->Seconds(2.5f);
    victim.OnHitBySnowBall({0, 100, 0}, 3.0f, &blower);
    EXPECT_EQ(jumps, 0) << "still invincible";
    scene->Seconds(0.6f);
    victim.OnHitBySnowBall({0, 100, 0}, 3.0f, &blower);
    EXPECT_EQ(jumps, 1);
    EXPECT_FALSE(victim.isDead);
}

TEST_F(BallHolderTest, ABlownBodyTellsItsBlowerHowFarItFliesAndMakesABallHalfASecondAfterLanding) {
    BallHolderController& victim = Character("Victim", {0, 0, 0});
    BallHolderController& blower = Character("Blower", {-8, 0, 0});
    std::vector<float> distances;
    float deltas = 0;
    blower.OnBlowingOtherPlayer.AddListener([&](float distance, float delta, BallHolderController& who) {
        EXPECT_EQ(&who, &victim);
        distances.push_back(distance);
        deltas += delta;
    });
    int landings = 0;
    victim.OnLanding.AddListener([&] { ++landings; });
    Start();
    // Over one 0.02 s step this gives about 3 m/s along x and 5 m/s upward. The body starts at x =
    // 0, so its x is also its flight distance.
    victim.OnHitBySnowBall({150, 250, 0}, 1.0f, &blower);
    int landedAt = -1;
    for (int i = 0; i < 200 && landedAt < 0; ++i) {
        scene->Steps(1);
        if (landings > 0)
            landedAt = i;
    }
    ASSERT_GE(landedAt, 0);
    ASSERT_GT(distances.size(), 5u);
    EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
    // Each growth is measured from the previous distance, starting at 0 on the hit, so the sum
    // must equal the last distance.
    EXPECT_NEAR(deltas, distances.back(), 1e-3f);
    EXPECT_NEAR(distances.back(), victim.transform().position().x, 0.2f);
    const size_t told = distances.size();
    EXPECT_FALSE(victim.heldBall);
    // Landing schedules the ball 0.5 s ahead; the checks at 0.4 s and 0.6 s enclose that moment.
    scene->Seconds(0.4f);
    EXPECT_FALSE(victim.heldBall);
    scene->Seconds(0.2f);
    ASSERT_TRUE(victim.heldBall);
    EXPECT_NEAR(victim.heldBall->Size(), 0, 1e-5f);
    EXPECT_EQ(distances.size(), told) << "no more flight once landed";
}

TEST_F(BallHolderTest, CharactersWithinReachPushEachOtherApart) {
    BallHolderController& a = Character("A", {0, 0, 0});
    BallHolderController& b = Character("B", {1.1f, 0, 0});  // bodies 0.1 apart, reaches overlapping
    Start();
    // The push is 100 m/s² per metre between the two: 1.1 m apart gives about 2.2 m/s after one
    // step, in opposite directions for the two bodies.
    EXPECT_LT(a.rigidbody()->velocity().x, -0.5f);
    EXPECT_GT(b.rigidbody()->velocity().x, 0.5f);
}

TEST_F(BallHolderTest, OnlyTheHumanNotesTouchingTheFieldForHalfASecond) {
    // Both start 1 m up, so that they come down on the field and touch it while the test is
    // watching.
    BallHolderController& human = Character(BallHolderController::HumanName, {0, 1, 0});
    BallHolderController& bot = Character("Bot", {4, 1, 0});
    Start();
    bool touched = false;
    for (int i = 0; i < 50 && !touched; ++i) {
        scene->Steps(1);
        touched = human.isFallGround;
    }
    ASSERT_TRUE(touched);
    EXPECT_FALSE(bot.isFallGround);
    scene->Seconds(0.4f);
    EXPECT_TRUE(human.isFallGround);
    scene->Seconds(0.2f);
    EXPECT_FALSE(human.isFallGround);
}

TEST_F(BallHolderTest, TheHumansKnockOutsLetLaggingBotsCatchUpUnderTheLevelLayout) {
    MatchScene::Tune("enable_level_setting", true);
    BallHolderController& human = Character(BallHolderController::HumanName, {0, 0, 0});
    BallHolderController& lagging = Character("Lagging", {4, 0, 0});
    BallHolderController& close = Character("Close", {-4, 0, 0});
    BallHolderController& victim = Character("Victim", {0, 0, 8});
    Start();
    // The victim's fall raises the human to 4 kills, and bots below 4 - 2 = 2 catch up: 0
    // qualifies, 2 does not.
    human.killCount = 3;
    lagging.killCount = 0;
    close.killCount = 2;
    victim.OnHitBySnowBall({0, 100, 0}, 1.0f, &human);
    Drown(victim);
    scene->Seconds(0.5f);
    EXPECT_EQ(human.killCount, 4);
    EXPECT_NEAR(human.transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(lagging.transform().localScale().x, 1.5f, 1e-4f) << "0.5 x max(kills, 1)";
    EXPECT_NEAR(close.transform().localScale().x, 1.0f, 1e-4f) << "not more than 2 behind";
}

TEST_F(BallHolderTest, LeavingTheMatchPutsTheHeldBallBackAndStopsTheNextOne) {
    BallHolderController& bot = Character("Bot", {0, 0, 0});
    Start();
    SnowBall& ball = scene->GiveBall(bot, 1.0f);
    // Reserves a second ball while one is held. Its 0.2 s run out after the held ball has gone
    // back, so a full hand could no longer stop it.
    bot.MakeSnowBall(0, 0.2f);
    for (auto* s : {&StateManager::Success, &StateManager::Result, &StateManager::Back}) {
        StateManager::Instance().ShiftTo(*s);
    }
    EXPECT_TRUE(MatchScene::InPool(ball));
    EXPECT_FALSE(bot.heldBall);
    scene->Seconds(0.5f);
    EXPECT_FALSE(bot.heldBall) << "the pending ball was called off, and the title makes none";
}

TEST_F(BallHolderTest, PlacingACharacterForAMatchGivesItABallOfShootableSizeHalfASecondLater) {
    BallHolderController& bot = Character("Bot", {0, 0, 0});
    Start();
    bot.SetSnowBall();
    scene->Seconds(0.4f);
    EXPECT_FALSE(bot.heldBall);
    scene->Seconds(0.2f);
    ASSERT_TRUE(bot.heldBall);
    // Only steering makes a held ball grow, so the idle bot's ball keeps the size it was made with
    // and can be shot at once.
    EXPECT_FLOAT_EQ(bot.heldBall->Size(), BallHolderController::kShootableSize);
    EXPECT_EQ(bot.heldBall->owner(), &bot);
}

}  // namespace

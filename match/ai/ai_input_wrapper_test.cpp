#include "match/ai/ai_input_wrapper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/random/random.h"
#include "match/actors/actors_test_support.h"
#include "match/actors/ball_holder_controller.h"
#include "progression/tournament/tournament_manager.h"

namespace {

using actors_testing::MatchScene;
using Ai = AIInputWrapper::AiType;
using engine::Vector3;
namespace math = engine::math;

class BotBehaviourTest : public ::testing::Test {
protected:
    // A bot on the fixture's floor (40 m square, top at 0), standing at position and facing along facing.
    AIInputWrapper& Bot(Vector3 position, Vector3 facing = math::kForward) {
        engine::GameObject& body = CharacterPrefabs::Character(
            match.rules, "Bot",
            [](engine::GameObject& object) -> ISnowBallInput& { return object.AddComponent<AIInputWrapper>(); });
        body.GetComponent<BallHolderController>()->initAttitude(position, math::LookRotation(facing));
        match.Steps(1);  // the wrapper starts
        return *body.GetComponent<AIInputWrapper>();
    }
    // One frame of the behaviour's own, long before its next decision.
    static void Frame(AIInputWrapper& bot) {
        bot.ai().UpdateIntervalTime = 1000;
        bot.ai().Update();
    }
    static float Yaw(const Vector3& v) { return std::atan2(v.x, v.z) * math::kRad2Deg; }

    MatchScene match;
};

TEST_F(BotBehaviourTest, RandomBecomesAnAttackerByTheTunedShareOnly) {
    struct Case {
        const char* name;
        bool easy;          // go-easy switch
        bool individual;    // individual difficulty, at the stored victory rate of 0
        float lo, hi;       // expected share of attackers
    } cases[] = {
        {"go-easy in the first plays", true, false, 0, 0},
        {"individual difficulty with no wins", false, true, 0, 0},
        {"plain", false, false, 0.3f, 0.5f},
    };
    AIInputWrapper& bot = Bot({0, 0, 0});
    for (const Case& c : cases) {
        MatchScene::Tune("enable_sontaku_ai", c.easy);
        MatchScene::Tune("enable_individual_difficulty", c.individual);
        int attackers = 0;
        constexpr int kDraws = 400;
        for (int i = 0; i < kDraws; ++i) {
            bot.ChangeAI(Ai::Random);
            EXPECT_NE(bot.CurrentType(), Ai::Stay);
            attackers += bot.CurrentType() == Ai::AttackPlayer;
        }
        const float share = static_cast<float>(attackers) / kDraws;
        EXPECT_GE(share, c.lo) << c.name;
        EXPECT_LE(share, c.hi) << c.name;
    }
}

TEST_F(BotBehaviourTest, InATournamentTheFirstTwoRoundsGiveFewAttackersAndTheLaterRoundsHalf) {
    MatchScene::Tune("enable_sontaku_ai", false);
    MatchScene::Tune("enable_individual_difficulty", false);
    TournamentManager& tournament =
        engine::GameObject::Create("TournamentManager").AddComponent<TournamentManager>();
    tournament.isTournamentBattle = true;
    AIInputWrapper& bot = Bot({0, 0, 0});
    struct Case {
        int round;
        float lo, hi;
    };
    for (const Case& c : {Case{1, 0.03f, 0.18f}, Case{2, 0.03f, 0.18f}, Case{3, 0.4f, 0.6f}, Case{5, 0.4f, 0.6f}}) {
        tournament.currentRound = c.round;
        int attackers = 0;
        constexpr int kDraws = 400;
        for (int i = 0; i < kDraws; ++i) {
            bot.ChangeAI(Ai::Random);
            attackers += bot.CurrentType() == Ai::AttackPlayer;
        }
        const float share = static_cast<float>(attackers) / kDraws;
        EXPECT_GE(share, c.lo) << "round " << c.round;
        EXPECT_LE(share, c.hi) << "round " << c.round;
    }
}

TEST_F(BotBehaviourTest, ABotHeadingStraightForTheEdgeTurnsAQuarter) {
    // Facing +x 4 m from the edge: the front probe reaches past it, both side probes find floor.
    AIInputWrapper& bot = Bot({16, 0, 0}, math::kRight);
    bot.ChangeAI(Ai::RandomWalk);
    bot.SetDirection({1, 0, 0});
    bot.ai().timer = 0.5f;
    Frame(bot);
    EXPECT_NEAR(std::abs(bot.Direction().z), 1, 1e-4f);
    EXPECT_NEAR(bot.Direction().x, 0, 1e-4f);
    EXPECT_FLOAT_EQ(bot.ai().timer, 0);
}

TEST_F(BotBehaviourTest, ABotWithOneSideOverTheEdgeDriftsFiveDegreesAFrame) {
    // Walking +z along the edge at x = 19: the right probe (3 m to +x) is over the water.
    AIInputWrapper& bot = Bot({19, 0, 0});
    bot.ChangeAI(Ai::RandomWalk);
    bot.SetDirection({0, 0, 1});
    Frame(bot);
    EXPECT_NEAR(Yaw(bot.Direction()), AIControllerRandomWalk::TurnDegrees, 1e-3f);
    Frame(bot);
    EXPECT_NEAR(Yaw(bot.Direction()), 2 * AIControllerRandomWalk::TurnDegrees, 1e-3f);
}

TEST_F(BotBehaviourTest, ABotWithNoGroundNearSearchesFurtherAndTurnsFiftyDegreesAFrame) {
    // Far off the floor and heading away from it: nothing below, near or far.
    AIInputWrapper& bot = Bot({40, 0, 0}, math::kRight);
    bot.ChangeAI(Ai::RandomWalk);
    bot.SetDirection({1, 0, 0});
    const float search = bot.ai().searchLength;
    Frame(bot);
    EXPECT_NEAR(bot.ai().searchLength, search + 0.16f, 1e-5f);
    EXPECT_NEAR(Yaw(bot.Direction()), 90 + 50, 1e-3f);
}

TEST_F(BotBehaviourTest, AStayingBotStandsStillEveryFrame) {
    AIInputWrapper& bot = Bot({0, 0, 0});
    bot.ChangeAI(Ai::Stay);
    bot.SetDirection({1, 0, 0});
    match.Steps(1);
    EXPECT_EQ(bot.Direction(), Vector3(0));
}

}  // namespace

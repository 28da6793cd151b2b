// The real scene, headless on Bullet, through the parts of a match where balls clash, bots home on the human, items
// come up and matches follow one another.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball.h"
#include "match/actors/snow_ball_guide.h"
#include "match/actors/snow_ball_input.h"
#include "match/actors/swipe_controller.h"
#include "match/actors/swipe_controller_view.h"
#include "match/ai/ai_controller_random_walk.h"
#include "match/ai/ai_input_wrapper.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/items/battle_item_base.h"
#include "match/items/battle_item_generator.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "screens/ingame/in_game_ui.h"

namespace {

using S = StateManager;
using engine::Vector3;
constexpr float kFrame = 1.0f / 60;

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

class MatchPlayScenarioTest : public GameSceneFixture {
protected:
    void BeforeSceneLoads() override { engine::Random::InitState(11); }
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_TRUE(WaitForState(S::Title));
    }
    template <typename T>
    static void Tune(const char* key, T value) {
        SetTuningValue(SettingManager::Instance(), key, value);
    }
    static GameRuleController& Rules() { return GameRuleController::Instance(); }
    static BallHolderController& Human() { return *Rules().Player(); }
    static void Opponents(int n) {
        Rules().defaultEnemyNum = n;
        Rules().CheckRankEnemyNum(false);
    }
    void StartGame() {
        S::Instance().ShiftTo(S::Matching);
        S::Instance().ShiftTo(S::CountDown);
        loop.Frame(kFrame);
        S::Instance().ShiftTo(S::Game);
    }
    void LoseAndGoBack() {
        Human().LifeCount = 0;
        Human().Fall();
        S::Instance().ShiftTo(S::Result);
        S::Instance().ShiftTo(S::Back);
        loop.Frame(kFrame);
        loop.Frame(kFrame);
    }
    void Seconds(float seconds) { RunSeconds(seconds, kFrame); }
    static std::vector<BallHolderController*> Bots() {
        std::vector<BallHolderController*> bots;
        for (const auto& ref : Rules().ActiveEnemies()) bots.push_back(ref.Get());
        return bots;
    }
    // Holds a character still where it is put, facing along facing.
    static void Pin(BallHolderController& c, const Vector3& at, const Vector3& facing) {
        ISnowBallInput* input = c.GetComponent<ISnowBallInput>();
        input->Reset();
        input->SetLocked(true);
        c.initAttitude(at, engine::math::LookRotation(facing, engine::math::kUp));
    }
    int Markers() const { return static_cast<int>(scene.FindObjectsOfType<SnowBallGuide>(true).size()); }
};

TEST_F(MatchPlayScenarioTest, WithBounceOnAHeldBallHitByAShotBallOfLikeSizeLeavesItsHolderAndBothBallsPart) {
    Tune("enable_snowball_bounce", true);
    Opponents(1);
    StartGame();
    BallHolderController& human = Human();
    BallHolderController& bot = *Bots().at(0);
    // Face to face, 8 m apart on the open floor; the bot's ball will fly straight into the human's.
    Pin(human, {0, 0, 4}, {0, 0, -1});
    Pin(bot, {0, 0, -4}, {0, 0, 1});
    Seconds(1);
    SnowBall* held = human.heldBall.Get();
    SnowBall* shot = bot.heldBall.Get();
    ASSERT_TRUE(held && shot);
    // The shot ball grows in flight to about 1.7 by the time they meet: within 1.5 times, a bounce, no break.
    held->SetSize(1.4f);
    shot->SetSize(0.8f);
    Seconds(0.1f);
    bot.Shoot();

    std::vector<Vector3> heldPath, shotPath;
    int clashStep = -1;
    for (int step = 0; step < 100; ++step) {
        loop.Frame(engine::Time::kFixedDeltaTime);
        heldPath.push_back(held->transform().position());
        shotPath.push_back(shot->transform().position());
        if (clashStep < 0 && !held->HolderAnchor) clashStep = step;
    }
    ASSERT_GE(clashStep, 0) << "the balls never met";
    EXPECT_NE(human.heldBall.Get(), held) << "the holder let its ball go";
    EXPECT_TRUE(held->gameObject().activeInHierarchy()) << "a bounce breaks neither ball";
    // Fifteen steps on, the once-held ball has gone on away from the shot one, and the shot one back the way it
    // came: sideways motion, not a hop on the spot.
    const size_t later = static_cast<size_t>(clashStep) + 15;
    ASSERT_LT(later, heldPath.size());
    const Vector3 heldMoved = Flat(heldPath[later] - heldPath[static_cast<size_t>(clashStep)]);
    const Vector3 shotMoved = Flat(shotPath[later] - shotPath[static_cast<size_t>(clashStep)]);
    EXPECT_GT(heldMoved.z, 2.0f) << "pushed on, away from the bot";
    EXPECT_LT(shotMoved.z, -2.0f) << "turned back toward the bot";
    EXPECT_GT(engine::math::Magnitude(Flat(heldPath[later] - shotPath[later])),
              engine::math::Magnitude(Flat(heldPath[static_cast<size_t>(clashStep)] -
                                           shotPath[static_cast<size_t>(clashStep)])) + 4.0f);
}

TEST_F(MatchPlayScenarioTest, EveryBallKeepsOneCautionMarkerFromMatchToMatch) {
    Tune("enable_level_setting", true);
    auto playOne = [this] {
        StartGame();
        Seconds(6);  // the bots make, shoot and lose balls
        LoseAndGoBack();
    };
    playOne();
    const int pooled = static_cast<int>(scene.FindObjectsOfType<SnowBall>(true).size());
    const int afterOne = Markers();
    EXPECT_GT(afterOne, 0);
    EXPECT_LE(afterOne, pooled) << "at most one marker per ball";
    for (int i = 0; i < 2; ++i) playOne();
    const int balls = static_cast<int>(scene.FindObjectsOfType<SnowBall>(true).size());
    EXPECT_LE(Markers(), balls) << "markers follow the balls, not the matches";
    EXPECT_LE(Markers() - afterOne, balls - pooled);
    // Back on the title every ball is in the pool, and so is every marker.
    EXPECT_TRUE(scene.FindObjectsOfType<SnowBallGuide>(false).empty());
}

TEST_F(MatchPlayScenarioTest, WhenTheRulesSwitchTheBotsBehavioursTheirHomingPlacesComeFreeAndBotsHomeAgain) {
    Tune("enable_level_setting", true);
    StartGame();
    // At the arena's edge, so the bots on the far side stand farther than the homing distance.
    Pin(Human(), {0, 0, -6}, {0, 0, 1});
    int& homing = Rules().playerNearAICounter;
    // Bots far from the human home on it until they come near, so the count is watched over the first seconds.
    int mostHoming = 0;
    for (int step = 0; step < 4 * 60; ++step) {
        Seconds(kFrame);
        mostHoming = std::max(mostHoming, homing);
        EXPECT_LE(homing, AIControllerRandomWalk::MaxHomingBots);
    }
    ASSERT_GT(mostHoming, 0) << "bots far from the human home on it";
    // Knocked out until two are left: the rules make the last two attackers.
    while (Bots().size() > 2) {
        BallHolderController& bot = *Bots().front();
        bot.LifeCount = 0;
        bot.Fall();
    }
    for (BallHolderController* bot : Bots()) {
        EXPECT_EQ(bot->GetComponent<AIInputWrapper>()->CurrentType(), AIInputWrapper::AiType::AttackPlayer);
    }
    EXPECT_EQ(homing, 0) << "the replaced behaviours gave their places back";
    // The two attackers are moved far off and hold no ball: they walk toward the human again.
    Bots()[0]->initAttitude({14, 0, 0}, engine::math::Identity());
    Bots()[1]->initAttitude({-14, 0, 0}, engine::math::Identity());
    int most = 0;
    for (int i = 0; i < 3 * 60; ++i) {
        for (BallHolderController* bot : Bots()) {
            if (!bot->heldBall) continue;
            bot->heldBall->Crash(false);
        }
        loop.Frame(kFrame);
        most = std::max(most, homing);
    }
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 2);
}

TEST_F(MatchPlayScenarioTest, BattleItemsComeUpOnlyWhileAMatchRuns) {
    Tune("enable_battle_item", true);
    BattleItemGenerator& generator = BattleItemGenerator::Instance();
    generator.GenerateTimeMin = generator.GenerateTimeMax = 2;
    generator.targetTime = 2;
    auto items = [&generator] { return generator.gameObject().GetComponentsInChildren<BattleItemBase>().size(); };
    Seconds(10);
    EXPECT_EQ(items(), 0u) << "none on the title screen";
    S::Instance().ShiftTo(S::Matching);
    S::Instance().ShiftTo(S::CountDown);
    Seconds(3);
    EXPECT_EQ(items(), 0u) << "none while the match is being matched and counted down";
    S::Instance().ShiftTo(S::Game);
    Seconds(3);
    EXPECT_GT(items(), 0u);
}

TEST_F(MatchPlayScenarioTest, TheSteeringArrowOnTheInGameDisplayFollowsTheHumansSteering) {
    SwipeControllerView* view = scene.FindObjectOfType<SwipeControllerView>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->transform().IsChildOf(InGameUI::Instance().transform()));
    SwipeController& swipe = *Human().GetComponent<SwipeController>();
    EXPECT_EQ(view->input.Get(), &swipe);
    StartGame();
    loop.Frame(kFrame);
    ASSERT_TRUE(view->gameObject().activeInHierarchy()) << "shown with the display during the match";
    EXPECT_NEAR(view->arrawRig->localEulerAngles().z, 90, 1e-3f) << "no steering: pointing up";
    swipe.SetDirection({0, 0, 0.5f});  // half way up the screen
    loop.Frame(kFrame);
    EXPECT_NEAR(view->arrawRig->localEulerAngles().z, 90, 1e-3f);
    EXPECT_NEAR(view->arraw->localPosition().x, 0.5f * view->arrawRig->rect().width * 0.5f, 1e-3f);
    swipe.SetDirection({-1, 0, 0});  // full left
    loop.Frame(kFrame);
    EXPECT_NEAR(std::remainder(view->arrawRig->localEulerAngles().z - 180, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(view->arraw->localPosition().x, view->arrawRig->rect().width * 0.5f, 1e-3f);
}

}  // namespace

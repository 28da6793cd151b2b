#include "game/match_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/random/random.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/ai/ai_input_wrapper.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"

namespace {

// The real scene, started as the program starts it, run headless.
class MatchRunnerTest : public GameSceneFixture {
  protected:
    void BeforeSceneLoads() override { engine::Random::InitState(9); }
};

TEST_F(MatchRunnerTest, AHeadlessMatchIsPlayedThroughToTheTitleAndReportedAsOneJsonLine) {
    MatchRunner runner(loop);
    MatchRunner::UseAttackSteering();
    auto* steering = dynamic_cast<AIInputWrapper*>(GameRuleController::Instance().Player()->input.Get());
    ASSERT_NE(steering, nullptr);
    EXPECT_EQ(steering->CurrentType(), AIInputWrapper::AiType::AttackPlayer);
    std::vector<std::string> lines;
    ASSERT_TRUE(runner.Play(1, [&](const std::string& line) { lines.push_back(line); }));
    ASSERT_EQ(lines.size(), 1u);
    const engine::Json report = engine::Json::parse(lines[0]);
    EXPECT_FALSE(report["timedOut"].get<bool>());
    const int players = report["players"];
    const int order = report["order"];
    EXPECT_EQ(players, 10);
    EXPECT_GE(order, 1);
    EXPECT_LE(order, players);
    EXPECT_EQ(report["won"].get<bool>(), order == 1);
    // The finishing order holds every character out so far and the winner, the human among them.
    EXPECT_GE(report["finishing"].size(), static_cast<size_t>(players - order + 1));
    EXPECT_EQ(report["experience"].get<int>(), ScoreManager::CalcExp(report["knockouts"], order));
    EXPECT_EQ(report["rank"].get<int>(), ScoreManager::Instance().Rank());
    EXPECT_GT(report["seconds"].get<double>(), 0);
    EXPECT_EQ(StateManager::Current(), &StateManager::Title);
    EXPECT_TRUE(GameRuleController::Instance().ActiveEnemies().empty());
}

// The answers the SDKs may give that the runner must live with: a fetch that never answers (the game's own time-out
// decides, exactly as long as the runner once waited for the title), and every answer on the SDKs' worker thread,
// on wall-clock time, the interstitials on the way from the result included.
struct AnswerCase {
    const char* name;
    const char* settings;
};

class MatchRunnerAnswerTest : public GameSceneFixture, public ::testing::WithParamInterface<AnswerCase> {
  protected:
    void BeforeSceneLoads() override {
        engine::Random::InitState(9);
        UseSdkSettings(engine::Json::parse(GetParam().settings));
    }
};

TEST_P(MatchRunnerAnswerTest, StillPlaysTwoMatchesThroughTheScreens) {
    MatchRunner runner(loop);
    MatchRunner::UseAttackSteering();
    std::vector<std::string> lines;
    ASSERT_TRUE(runner.Play(2, [&](const std::string& line) { lines.push_back(line); }));
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_FALSE(engine::Json::parse(line)["timedOut"].get<bool>()) << line;
    EXPECT_EQ(StateManager::Current(), &StateManager::Title);
    EXPECT_EQ(ScoreManager::Instance().PlayCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MatchRunnerAnswerTest,
    ::testing::Values(AnswerCase{"AFetchThatTimesOut", R"({"remote_config": {"outcome": "timeout"}})"},
                      AnswerCase{"EverySdkOnTheWorkerThread",
                                 R"({"remote_config": {"answer_thread": "worker", "fetch_seconds": 0.3},
                                     "analytics": {"answer_thread": "worker"},
                                     "installations": {"answer_thread": "worker"},
                                     "ad_mediation": {"answer_thread": "worker"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

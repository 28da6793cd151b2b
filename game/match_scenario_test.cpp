// The real scene, started as the program starts it, run headless with real physics: the match rules creating and
// placing the bots, the human's placement, eliminations and their order as the score keeper hears it, and whole
// matches played by bots on Bullet until one side wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "game/prefabs/skin_prefabs.h"
#include "game/testing/game_scene_fixture.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/model.h"
#include "match/ai/ai_input_wrapper.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "match/rules/player_state_controller.h"
#include "screens/popups/rank_up_popup.h"

namespace {

using S = StateManager;
using Ai = AIInputWrapper::AiType;
constexpr float kFrame = 1.0f / 60;

// What the match rules and the state machine announce, in order.
struct Recorder {
    std::vector<std::string> events;
    std::string Name(BallHolderController& c) const { return c.IsPlayer() ? "human" : c.PlayerName; }
};

class MatchScenarioTest : public GameSceneFixture {
protected:
    void BeforeSceneLoads() override { engine::Random::InitState(5); }
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_TRUE(WaitForState(S::Title));
        Rules().OnDeadPlayer.AddListener([this](BallHolderController& c) { Note("dead " + rec.Name(c)); });
        Rules().OnWonPlayer.AddListener([this](BallHolderController& c) { Note("won " + rec.Name(c)); });
        S::Success.OnStart().Subscribe([this] { Note("Success"); }).AddTo(subscriptions);
        S::LosePlayer.OnStart().Subscribe([this] { Note("Lose"); }).AddTo(subscriptions);
        ScoreManager::Instance().OnAddPlayerName.AddListener([this](engine::GameObject& object) {
            keeperOrder.push_back(rec.Name(*object.GetComponent<BallHolderController>()));
        });
    }
    void TearDown() override {
        subscriptions.Dispose();
        GameSceneFixture::TearDown();
    }
    void Note(const std::string& e) { rec.events.push_back(e); }

    static GameRuleController& Rules() { return GameRuleController::Instance(); }
    static BallHolderController& Human() { return *Rules().Player(); }
    static void Opponents(int n) {
        Rules().defaultEnemyNum = n;
        Rules().CheckRankEnemyNum(false);
    }
    // Title to the start of the match, the screens' shifts made here.
    void StartGame() {
        keeperOrder.clear();
        S::Instance().ShiftTo(S::Matching);
        S::Instance().ShiftTo(S::CountDown);
        loop.Frame(kFrame);  // the placed bots start
        S::Instance().ShiftTo(S::Game);
    }
    // The human falls for good; the result screen closes and Back leads to the title.
    void LoseAndGoBack() {
        KnockOut(Human());
        S::Instance().ShiftTo(S::Result);
        S::Instance().ShiftTo(S::Back);
        loop.Frame(kFrame);
    }
    static std::vector<BallHolderController*> Bots() {
        std::vector<BallHolderController*> bots;
        for (const auto& ref : Rules().ActiveEnemies()) bots.push_back(ref.Get());
        return bots;
    }
    static Ai AiOf(BallHolderController* bot) { return bot->GetComponent<AIInputWrapper>()->CurrentType(); }
    static std::vector<Ai> Ais() {
        std::vector<Ai> kinds;
        for (auto* bot : Bots()) kinds.push_back(AiOf(bot));
        return kinds;
    }
    // A character out for good, as a fall with no life left makes it.
    static void KnockOut(BallHolderController& c) {
        c.LifeCount = 0;
        c.Fall();
    }
    // The finishing order as the score keeper builds it, last out first.
    const std::vector<std::string>& Ranking() const { return keeperOrder; }

    Recorder rec;
    std::vector<std::string> keeperOrder;
    engine::rx::CompositeDisposable subscriptions;
};

TEST_F(MatchScenarioTest, BotsAreMadeAsMatchingStartsAndPlacedAroundTheShuffledSpawnPointsAsItEnds) {
    EXPECT_EQ(Rules().enemyNum(), 9);
    S::Instance().ShiftTo(S::Matching);
    ASSERT_EQ(Bots().size(), 9u);
    EXPECT_EQ(Rules().NowPlayerCount(), 10);
    for (auto* bot : Bots()) {
        EXPECT_FALSE(bot->gameObject().activeSelf());
        EXPECT_NE(std::find_if(GameRuleController::nameList.begin(), GameRuleController::nameList.end(),
                               [&](const char* n) { return bot->PlayerName == n; }),
                  GameRuleController::nameList.end());
        // The human is rank 0: every bot's rank is drawn from -10..9 and kept at 0 or above.
        EXPECT_GE(bot->Rank, 0);
        EXPECT_LE(bot->Rank, GameRuleController::RankSpreadAbove);
        EXPECT_NE(bot->GetComponentInChildren<Model>(true), nullptr);
        EXPECT_FALSE(bot->GetComponent<engine::Rigidbody>()->useGravity);
    }
    const auto& points = Rules().ShuffledSpawnPoints();
    ASSERT_EQ(points.size(), 11u);
    S::Instance().ShiftTo(S::CountDown);
    for (size_t i = 0; i < Bots().size(); ++i) {
        BallHolderController* bot = Bots()[i];
        const engine::Vector3 at = bot->transform().position();
        const engine::Vector3 spawn = points[(i + 1) % points.size()]->position();
        EXPECT_TRUE(bot->gameObject().activeSelf());
        EXPECT_LE(std::hypot(at.x - spawn.x, at.z - spawn.z), GameRuleController::SpawnScatter + 1e-4f) << i;
        EXPECT_FLOAT_EQ(at.y, 0);
        EXPECT_TRUE(bot->GetComponent<engine::Rigidbody>()->useGravity);
    }
    // The human stands on the first point, facing the middle of the arena.
    const engine::Vector3 spawn = Rules().SpawnPointForPlayer()->position();
    const engine::Vector3 at = Human().transform().position();
    EXPECT_NEAR(at.x, spawn.x, 1e-4f);
    EXPECT_NEAR(at.z, spawn.z, 1e-4f);
    const engine::Vector3 toCentre = engine::math::Normalized(engine::Vector3(-spawn.x, 0, -spawn.z));
    EXPECT_GT(glm::dot(Human().transform().forward(), toCentre), 0.999f);
    EXPECT_FALSE(Human().GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(Human().PlayerName.rfind("Player ", 0), 0u);
    S::Instance().ShiftTo(S::Game);
    S::Instance().ShiftTo(S::LosePlayer);
    S::Instance().ShiftTo(S::Result);
    S::Instance().ShiftTo(S::Back);
    loop.Frame(kFrame);
    EXPECT_TRUE(Bots().empty());
    EXPECT_TRUE(Human().GetComponent<engine::Rigidbody>()->isKinematic);
}

TEST_F(MatchScenarioTest, ASingleOpponentStandsOnTheSecondSpawnPointAndAttacksFromTheStart) {
    Opponents(1);
    StartGame();
    ASSERT_EQ(Bots().size(), 1u);
    const engine::Vector3 spawn = Rules().ShuffledSpawnPoints()[1]->position();
    const engine::Vector3 at = Bots()[0]->transform().position();
    EXPECT_LE(std::hypot(at.x - spawn.x, at.z - spawn.z), GameRuleController::SpawnScatter + 1e-4f);
    loop.RunFrames(5, kFrame);  // the bot's own start does not undo the order
    EXPECT_EQ(Ais(), std::vector<Ai>{Ai::AttackPlayer});
}

TEST_F(MatchScenarioTest, TheLastBotsAttackAndTheLastOneOutGivesSuccessThenTheHumansWin) {
    Opponents(3);
    StartGame();
    auto bots = Bots();
    ASSERT_EQ(bots.size(), 3u);
    KnockOut(*bots[0]);
    EXPECT_EQ(Ais(), (std::vector<Ai>{Ai::AttackPlayer, Ai::AttackPlayer}));
    KnockOut(*bots[1]);
    KnockOut(*bots[2]);
    const std::string a = bots[0]->PlayerName, b = bots[1]->PlayerName, c = bots[2]->PlayerName;
    EXPECT_EQ(rec.events, (std::vector<std::string>{"dead " + a, "dead " + b, "dead " + c, "Success", "won human"}));
    EXPECT_EQ(S::Current(), &S::Success);
    EXPECT_EQ(Ranking(), (std::vector<std::string>{a, b, c, "human"}));
    EXPECT_EQ(ScoreManager::Instance().playerOrder, 1);
    // An eliminated bot goes 2 s after its fall.
    engine::Ref<BallHolderController> first(bots[0]);
    loop.RunFrames(110, kFrame);
    EXPECT_TRUE(first);
    loop.RunFrames(20, kFrame);
    EXPECT_FALSE(first);
}

TEST_F(MatchScenarioTest, TheHumanOutWithOneBotLeftMakesThatBotTheWinnerAndItWandersOn) {
    Opponents(2);
    StartGame();
    auto bots = Bots();
    KnockOut(*bots[0]);
    KnockOut(Human());
    const std::string a = bots[0]->PlayerName, b = bots[1]->PlayerName;
    EXPECT_EQ(rec.events, (std::vector<std::string>{"dead " + a, "dead human", "won " + b, "Lose"}));
    EXPECT_EQ(Ais(), std::vector<Ai>{Ai::RandomWalk});
    EXPECT_EQ(Ranking(), (std::vector<std::string>{a, "human", b}));
    EXPECT_EQ(ScoreManager::Instance().playerOrder, 2);
}

TEST_F(MatchScenarioTest, AfterTheHumanFallsTheBotsWanderUntilTheLastOneStaysAsTheWinner) {
    Opponents(3);
    StartGame();
    auto bots = Bots();
    KnockOut(Human());
    EXPECT_EQ(S::Current(), &S::LosePlayer);
    EXPECT_EQ(ScoreManager::Instance().playerOrder, 4);
    EXPECT_EQ(Ais(), (std::vector<Ai>(3, Ai::RandomWalk)));
    KnockOut(*bots[0]);
    EXPECT_EQ(Ais(), (std::vector<Ai>(2, Ai::RandomWalk)));
    KnockOut(*bots[1]);
    EXPECT_EQ(Ais(), std::vector<Ai>{Ai::Stay});
    EXPECT_EQ(rec.events.back(), "won " + bots[2]->PlayerName);
    // The last character in play is never eliminated.
    const size_t heard = rec.events.size();
    KnockOut(*bots[2]);
    EXPECT_EQ(rec.events.size(), heard);
    EXPECT_EQ(Bots().size(), 1u);
}

TEST_F(MatchScenarioTest, ASmallFirstMatchBoundsEveryLaterMatchOfTheRun) {
    SetTuningValue(SettingManager::Instance(), "enable_small_number_at_first", true);
    SetTuningValue(SettingManager::Instance(), "number_of_people_at_fist", 4);
    // A rank rise would lift the bound through its popup on the title (the next test): no popup here.
    engine::Destroy(&RankUpPopup::Instance().gameObject());
    loop.Frame(kFrame);
    for (int match = 0; match < 2; ++match) {
        StartGame();
        EXPECT_EQ(Rules().enemyNum(), 4) << match;
        EXPECT_EQ(Bots().size(), 4u) << match;
        LoseAndGoBack();
    }
    EXPECT_EQ(ScoreManager::Instance().PlayCount(), 2);
}

TEST_F(MatchScenarioTest, ARankUpPopupOnTheTitleLiftsTheBoundOfASmallFirstMatch) {
    SetTuningValue(SettingManager::Instance(), "enable_small_number_at_first", true);
    SetTuningValue(SettingManager::Instance(), "number_of_people_at_fist", 4);
    const int rankBefore = ScoreManager::Instance().Rank();
    StartGame();
    EXPECT_EQ(Bots().size(), 4u);
    LoseAndGoBack();
    ASSERT_GT(ScoreManager::Instance().Rank(), rankBefore) << "a new player's lost match still ranks it up";
    StartGame();
    EXPECT_EQ(Rules().enemyNum(), 5) << "4 at first + one play, bounded by the scene's count again";
    EXPECT_EQ(Bots().size(), 5u);
}

TEST_F(MatchScenarioTest, UnderTheLevelLayoutAtMostFiveBotsHomeOnAFarHumanAndTheRestWander) {
    SetTuningValue(SettingManager::Instance(), "enable_level_setting", true);
    Rules().CheckRankEnemyNum(false);
    StartGame();
    ASSERT_EQ(Bots().size(), 10u);
    EXPECT_EQ(Rules().playerNearAICounter, 0);
    Rules().ChangeAllEnemiesAI(Ai::RandomWalk);
    Human().transform().SetPosition({200, 0, 200});  // far from every bot
    for (auto* bot : Bots()) bot->GetComponent<AIInputWrapper>()->ai().UpdateAiStatus();
    int homing = 0;
    for (size_t i = 0; i < Bots().size(); ++i) {
        auto& ai = *Bots()[i]->GetComponent<AIInputWrapper>();
        EXPECT_EQ(ai.ai().playerNear, i < 5) << i;
        if (ai.ai().playerNear) {
            ++homing;
            const engine::Vector3 to = Human().transform().position() - Bots()[i]->transform().position();
            EXPECT_GT(glm::dot(ai.Direction(), engine::math::Normalized(engine::Vector3(to.x, 0, to.z))), 0.999f);
        }
    }
    EXPECT_EQ(homing, 5);
    EXPECT_EQ(Rules().playerNearAICounter, 5);
    // A homing bot that comes within 10 m wanders again and gives its place up.
    BallHolderController* first = Bots()[0];
    first->transform().SetPosition(Human().transform().position() + engine::Vector3(5, 0, 0));
    first->GetComponent<AIInputWrapper>()->ai().UpdateAiStatus();
    EXPECT_FALSE(first->GetComponent<AIInputWrapper>()->ai().playerNear);
    EXPECT_EQ(Rules().playerNearAICounter, 4);
}

TEST_F(MatchScenarioTest, ChangingTheHumansSkinTwiceKeepsOnlyTheSecondModel) {
    auto& control = *Human().GetComponent<PlayerStateController>();
    const auto& skins = SkinPrefabs::All();
    ASSERT_GE(skins.size(), 2u);
    Model* first = engine::Instantiate(skins[0].prefab).GetComponent<Model>();
    Model* second = engine::Instantiate(skins[1].prefab).GetComponent<Model>();
    engine::Ref<Model> firstRef(first);
    control.ChangeSkin(*first);
    control.ChangeSkin(*second);
    loop.Frame(kFrame);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(control.SkinModel(), second);
    EXPECT_EQ(second->transform().parent(), &Human().transform());
}

// Whole matches as the program plays them: bots really steering and shooting on Bullet until the human wins or is
// out; the screens' shifts are made here where those screens would make them.
TEST_F(MatchScenarioTest, WholeMatchesEndInSuccessOrLossWithEveryEliminationHeardByTheScoreKeeper) {
    Opponents(4);
    constexpr int kMaxFrames = 60 * 240;
    for (int match = 0; match < 2; ++match) {
        rec.events.clear();
        StartGame();
        int frames = 0;
        while (S::Current() == &S::Game && frames++ < kMaxFrames) loop.Frame(kFrame);
        ASSERT_TRUE(S::Current() == &S::Success || S::Current() == &S::LosePlayer) << "match " << match;
        const bool won = S::Current() == &S::Success;
        // A loss moves on to the result by itself a second later; a win waits for the success display.
        loop.RunFrames(90, kFrame);
        if (won) S::Instance().ShiftTo(S::Result);
        ASSERT_EQ(S::Current(), &S::Result);
        loop.Frame(kFrame);
        const auto ranking = Ranking();
        const int order = ScoreManager::Instance().playerOrder;
        EXPECT_EQ(won, order == 1);
        if (won) {
            EXPECT_EQ(ranking.size(), 5u);
            EXPECT_EQ(Ranking().back(), "human");
        } else {
            EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "dead human"), 1);
            EXPECT_EQ(Ranking()[static_cast<size_t>(5 - order)], "human");
        }
        auto count = [&](const char* prefix) {
            return std::count_if(rec.events.begin(), rec.events.end(),
                                 [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        };
        // Every character out and the winner, once each, in the keeper's finishing order.
        EXPECT_EQ(count("dead ") + count("won "), static_cast<long>(ranking.size()));
        EXPECT_EQ(ScoreManager::Instance().currentExp, ScoreManager::CalcExp(ScoreManager::Instance().KillPerOneGame(), order));
        S::Instance().ShiftTo(S::Back);
        loop.Frame(kFrame);
        EXPECT_EQ(S::Current(), &S::Title);
        EXPECT_TRUE(Bots().empty());
    }
    EXPECT_EQ(ScoreManager::Instance().PlayCount(), 2);
}

}  // namespace

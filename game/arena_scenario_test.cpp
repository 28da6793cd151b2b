// The real scene with its authored arena, started as the program starts it, run headless with real physics and
// tweens: which stage a match is played on, how the floor shrinks or breaks over the match time, where a rescued
// character may land and what the kill zone catches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/random/random.h"
#include "engine/render/mesh_renderer.h"
#include "game/testing/game_scene_fixture.h"
#include "match/arena/field_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "match/rules/game_rule_controller.h"
#include "screens/rank/rank_gauge.h"

namespace {

using S = StateManager;
constexpr float kFrame = 1.0f / 60;
constexpr float kMatchSeconds = 60;  // the tuning default of the match length

// Hears the triggers its object enters.
struct TriggerRecorder : engine::Component {
    std::vector<std::string> tags;
    void OnTriggerEnter(engine::Collider& other) override { tags.push_back(other.gameObject().tag()); }
};

class ArenaScenarioTest : public GameSceneFixture {
  protected:
    void BeforeSceneLoads() override { engine::Random::InitState(11); }
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_TRUE(WaitForState(S::Title));
        // The arena is watched on its own: without opponents no match ends before the test has seen it through.
        GameRuleController::Instance().defaultEnemyNum = 0;
        GameRuleController::Instance().CheckRankEnemyNum(false);
    }
    static FieldManager& Arena() { return FieldManager::Instance(); }
    static Field& Current() { return *Arena().currentField; }
    static int CurrentIndex() {
        for (size_t i = 0; i < Arena().stages.size(); ++i) {
            if (Arena().stages[i] == Arena().currentField)
                return static_cast<int>(i);
        }
        return -1;
    }
    static void Set(const char* key, bool value) { SetTuningValue(SettingManager::Instance(), key, value); }

    static void StartGame() {
        for (S::State* s : {&S::Matching, &S::CountDown, &S::Game})
            S::Instance().ShiftTo(*s);
    }
    // From the title screen through one match and back; the arena chooses the next stage at the end of Back.
    static void PlayMatch(bool win) {
        StartGame();
        S::Instance().ShiftTo(win ? S::Success : S::LosePlayer);
        S::Instance().ShiftTo(S::Result);
        S::Instance().ShiftTo(S::Back);
    }

    static int BreakingParts() {
        const int breaking = engine::LayerMask::NameToLayer(FieldManager::BreakingLayerName);
        int count = 0;
        for (const auto& part : Current().BreakableParts)
            count += part->gameObject().layer() == breaking;
        return count;
    }
};

TEST_F(ArenaScenarioTest, TheArenaStandsOnItsLayersWithOneStageShownAndAKillZoneBelow) {
    const int fieldLayer = engine::LayerMask::NameToLayer("FieldCollider");
    ASSERT_GE(fieldLayer, 0);
    EXPECT_GE(engine::LayerMask::NameToLayer("BreakingField"), 0);
    EXPECT_EQ(Arena().fieldLayerMask, 1u << fieldLayer);
    ASSERT_GE(Arena().stages.size(), 6u);  // the level layout and the second mission mode open with stages 3 to 5
    for (const auto& stage : Arena().stages) {
        EXPECT_EQ(stage->gameObject().activeSelf(), stage == Arena().currentField) << stage->name();
        EXPECT_EQ(stage->connectionSource.size(), stage->BreakableParts.size()) << stage->name();
        for (const auto& part : stage->BreakableParts) {
            EXPECT_EQ(part->gameObject().layer(), fieldLayer);
            EXPECT_GE(part->gameObject().GetComponent<engine::MeshRenderer>()->materialCount(), 2);
        }
    }
    engine::GameObject* dead = engine::GameObject::FindWithTag("DeadArea");
    ASSERT_NE(dead, nullptr);
    EXPECT_LT(dead->transform().position().y, -1.0f);
    EXPECT_FLOAT_EQ(Arena().TimeofOnePlay(), kMatchSeconds);
}

TEST_F(ArenaScenarioTest, ANewPlayerKeepsTheWalledBeginnersStageUntilTheFirstWin) {
    for (int match = 0; match < 3; ++match) {
        EXPECT_EQ(CurrentIndex(), 0) << "match " << match;
        EXPECT_TRUE(Arena().GuardWallForBeginner->activeSelf());
        PlayMatch(false);
    }
    EXPECT_EQ(CurrentIndex(), 0);
    PlayMatch(true);  // the fifth match is the play count 4: a normal stage drawn at random
    EXPECT_EQ(ScoreManager::Instance().PlayCount(), 4);
    EXPECT_FALSE(Arena().GuardWallForBeginner->activeSelf());
    EXPECT_LE(CurrentIndex(), FieldManager::LastNormalStage);
    PlayMatch(false);
    PlayMatch(false);
    EXPECT_EQ(CurrentIndex(), 0);  // play count 6 of 6 stages
}

TEST_F(ArenaScenarioTest, TheLevelLayoutOpensWithTheLaterStagesThenFollowsThePlayCount) {
    Set("enable_level_setting", true);
    Set("guard_wall_for_beginner", false);
    Arena().Init();
    std::vector<int> played;
    for (int match = 0; match < 4; ++match) {
        played.push_back(CurrentIndex());
        PlayMatch(false);
    }
    EXPECT_EQ(played, (std::vector<int>{3, 4, 5, 3}));
    EXPECT_FALSE(Arena().GuardWallForBeginner->activeSelf());
}

struct ShrinkPoint {
    float seconds;
    float scale;
};

TEST_F(ArenaScenarioTest, AShrinkingStageLosesWidthWithTheMatchTimeAndStopsAtAQuarter) {
    // The beginners' stage shrinks whatever it is; the height stays.
    StartGame();
    const ShrinkPoint points[] = {{15, 0.75f}, {30, 0.5f}, {45, 0.25f}, {55, 0.25f}};
    float elapsed = 0;
    for (const auto& p : points) {
        RunSeconds(p.seconds - elapsed);
        elapsed = p.seconds;
        const engine::Vector3 scale = Current().transform().localScale();
        EXPECT_NEAR(scale.x, p.scale, 0.02f) << p.seconds << " s";
        EXPECT_NEAR(scale.z, p.scale, 0.02f) << p.seconds << " s";
        EXPECT_FLOAT_EQ(scale.y, 1);
    }
    S::Instance().ShiftTo(S::Success);  // the arena stands still while the win is shown
    const float atWin = Current().transform().localScale().x;
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Current().transform().localScale().x, atWin);
}

TEST_F(ArenaScenarioTest, TheSecondMissionModesFirstMatchStopsShrinkingAtHalfSizeAndLaterOnesAtAQuarter) {
    Set("enable_daily_mission_second", true);
    StartGame();
    RunSeconds(50);
    EXPECT_NEAR(Current().transform().localScale().x, 0.5f, 0.02f);
    S::Instance().ShiftTo(S::LosePlayer);
    S::Instance().ShiftTo(S::Result);
    S::Instance().ShiftTo(S::Back);
    EXPECT_EQ(CurrentIndex(), 0);  // still the beginners' stage, back at full size
    EXPECT_FLOAT_EQ(Current().transform().localScale().x, 1);
    StartGame();
    RunSeconds(50);
    EXPECT_NEAR(Current().transform().localScale().x, 0.25f, 0.02f);
}

TEST_F(ArenaScenarioTest, InTheSecondMissionModeTheArenaWaitsWhileTheRankGaugeIsShown) {
    Set("enable_daily_mission_second", true);
    StartGame();
    engine::GameObject& gauge = RankGauge::Instance().gameObject();
    std::vector<engine::GameObject*> hidden;
    for (engine::Transform* t = &gauge.transform(); t; t = t->parent()) {
        if (!t->gameObject().activeSelf())
            hidden.push_back(&t->gameObject());
        t->gameObject().SetActive(true);
    }
    RunSeconds(10);
    EXPECT_FLOAT_EQ(Current().transform().localScale().x, 1);
    gauge.SetActive(false);
    RunSeconds(15);
    EXPECT_NEAR(Current().transform().localScale().x, 0.75f, 0.02f);
    for (engine::GameObject* object : hidden)
        object->SetActive(false);
}

TEST_F(ArenaScenarioTest, ABreakingStageDropsOnePartEveryShareOfTheMatchAndKeepsTheRestConnected) {
    Set("enable_level_setting", true);
    Set("guard_wall_for_beginner", false);
    Arena().Init();
    ASSERT_EQ(CurrentIndex(), 3);
    Field& field = Current();
    ASSERT_TRUE(field.IsBreak());
    const int parts = static_cast<int>(field.BreakableParts.size());
    ASSERT_EQ(parts, 5);  // a centre and four arms: 60 s / 5 = a part every 12 s from 12 s on
    StartGame();
    const std::pair<float, int> points[] = {{11.9f, 0}, {12.1f, 1}, {23.9f, 1}, {24.1f, 2},
                                            {36.1f, 3}, {48.1f, 4}, {59.9f, 4}};
    float elapsed = 0;
    for (const auto& [seconds, broken] : points) {
        RunSeconds(seconds - elapsed);
        elapsed = seconds;
        EXPECT_EQ(BreakingParts(), broken) << seconds << " s";
        EXPECT_EQ(std::count(field.checkList.begin(), field.checkList.end(), true), broken) << seconds << " s";
        // While two arms or more stand, the centre holds them together and cannot go.
        if (broken < parts - 1) {
            EXPECT_FALSE(field.checkList[0]) << seconds << " s";
        }
    }
    // One part stays; the broken ones have fallen away.
    for (int i = 0; i < parts; ++i) {
        const float y = field.BreakableParts[static_cast<size_t>(i)]->position().y;
        EXPECT_NEAR(y, field.checkList[static_cast<size_t>(i)] ? Field::FallenHeight : 0.0f, 0.01f) << i;
    }
    EXPECT_FLOAT_EQ(field.transform().localScale().x, 1);  // a breaking stage does not shrink as well
}

TEST_F(ArenaScenarioTest, ABreakingPartBlinksSinksAndFallsThenAResetPutsItBackForGood) {
    Set("enable_level_setting", true);
    Set("guard_wall_for_beginner", false);
    Arena().Init();
    Field& field = Current();
    StartGame();
    RunSeconds(12.0f + Field::BlinkSeconds);  // the first break's first blink has just peaked
    auto index =
        static_cast<size_t>(std::find(field.checkList.begin(), field.checkList.end(), true) - field.checkList.begin());
    ASSERT_LT(index, field.checkList.size());
    engine::Transform& part = *field.BreakableParts[index];
    auto* renderer = part.gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_NEAR(renderer->materials()[0]->color().r, 1.5f, 0.1f);
    EXPECT_NEAR(renderer->materials()[1]->color().a, 2.0f, 0.1f);
    EXPECT_NEAR(part.localPosition().y, -Field::BreakStartDrop, 1e-4f);
    RunSeconds(3.0f);  // halfway through the fall
    EXPECT_LT(part.position().y, -1.0f);
    EXPECT_GT(part.position().y, Field::FallenHeight);
    field.Reset();
    RunSeconds(5);  // nothing left running may carry the part off again
    EXPECT_FLOAT_EQ(part.localPosition().y, 0);
    EXPECT_EQ(part.gameObject().layer(), engine::LayerMask::NameToLayer("FieldCollider"));
    EXPECT_EQ(renderer->materials()[0]->color(), engine::Color::White());
}

TEST_F(ArenaScenarioTest, ARescueLandsOnTheNearestSpawnPointWithIntactFloorUnderIt) {
    const auto& points = Current().SpawnPoints();
    ASSERT_GE(points.size(), 2u);
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vector3 at = points[i]->position();
        const engine::Vector3 near = at + engine::Vector3(0.3f, 1.0f, -0.2f);
        EXPECT_EQ(Arena().GetSafeArea(near), at) << "point " << i;
    }
    // Parts that have started to break are no floor to land on; with none left the answer is the zero vector.
    const int breaking = engine::LayerMask::NameToLayer(FieldManager::BreakingLayerName);
    const engine::Vector3 first = points[0]->position();
    Current().BreakableParts[0]->gameObject().SetLayer(breaking);
    const engine::Vector3 landed = Arena().GetSafeArea(first);
    EXPECT_NE(landed, first);
    EXPECT_TRUE(engine::Physics::Raycast(landed + engine::Vector3(0, 1, 0), engine::Vector3(0, -1, 0), 2,
                                         Arena().fieldLayerMask));
    for (const auto& part : Current().BreakableParts)
        part->gameObject().SetLayer(breaking);
    EXPECT_EQ(Arena().GetSafeArea(first), engine::Vector3(0));
}

TEST_F(ArenaScenarioTest, ABodyFallingOffTheArenaEntersTheKillZoneAndOneOnTheFloorDoesNot) {
    auto body = [](const char* name, const engine::Vector3& at) -> TriggerRecorder& {
        auto& object = engine::GameObject::Create(name);
        object.transform().SetPosition(at);
        object.AddComponent<engine::SphereCollider>().radius = 0.5f;
        object.AddComponent<engine::Rigidbody>();
        return object.AddComponent<TriggerRecorder>();
    };
    TriggerRecorder& falling = body("Falling", engine::Vector3(60, 1, 0));
    // Beside the middle, where the human waits between matches.
    TriggerRecorder& standing = body("Standing", engine::Vector3(3, 1, 0));
    RunSeconds(0.5f);
    EXPECT_TRUE(falling.tags.empty()) << "still in the air";
    RunSeconds(2.0f);
    EXPECT_EQ(falling.tags, std::vector<std::string>{"DeadArea"});
    EXPECT_TRUE(standing.tags.empty());
    EXPECT_NEAR(standing.transform().position().y, 0.5f, 0.05f);
}

}  // namespace

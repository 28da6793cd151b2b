#pragma once

// For tests: a small match scene with real physics, tweens and pools, the human and bots made from the game's
// character prefab, a floor on the field layer and a dead area under it. Header only.

#include <string>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/loop/loop.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "framework/core/settings_object.h"
#include "framework/stage/stage_score_manager.h"
#include "framework/storage/key_value_store_repository.h"
#include "framework/storage/test_storage.h"
#include "game/game_layers.h"
#include "game/prefabs/character_prefabs.h"
#include "game/prefabs/effect_prefabs.h"
#include "match/actors/ball_holder_controller.h"
#include "match/actors/snow_ball.h"
#include "match/arena/field.h"
#include "match/arena/field_manager.h"
#include "match/flow/setting_manager.h"
#include "match/flow/setting_manager_test_support.h"
#include "match/flow/state_manager.h"
#include "match/presentation/pool_manager.h"
#include "match/progress/score_manager.h"

namespace actors_testing {

// One frame per physics step, so each frame runs exactly one.
constexpr float kStep = engine::Time::kFixedDeltaTime;
// Half the floor's side, metres; its top is at height 0.
constexpr float kFloorHalf = 20.0f;
// The arena's layers, as the scene numbers them.
constexpr int kFieldLayer = 8;
constexpr int kBreakingLayer = 9;
// The safe spots a rescued character is carried to.
inline const engine::Vector3 kSpawnPoints[] = {{5, 0.5f, 5}, {-5, 0.5f, -5}};

class MatchScene {
  public:
    MatchScene() {
        Clean();
        engine::LayerMask::Define(kFieldLayer, FieldManager::FieldLayerName);
        engine::LayerMask::Define(kBreakingLayer, FieldManager::BreakingLayerName);
        GameLayers::Define();
        loop.AddSystem(input);
        loop.AddSystem(physics);
        loop.AddSystem(tweens);
        scene.BeginLoad();
        engine::GameObject::Create("StateManager").AddComponent<StateManager>();
        engine::GameObject::Create("SettingManager").AddComponent<SettingManager>();
        engine::GameObject::Create("ScoreManager").AddComponent<ScoreManager>();
        auto& pools = engine::GameObject::Create("PoolManager").AddComponent<PoolManager>();
        pools.snowballTemplate = CharacterPrefabs::SnowBall;
        pools.snowballCrashEffectTemplate = EffectPrefabs::SnowballCrash;
        pools.blowEffectTemplate = EffectPrefabs::Blow;
        pools.knockOutEffectTemplate = EffectPrefabs::KnockOut;
        pools.wheelTrailTemplate = EffectPrefabs::WheelTrail;
        rules = &engine::GameObject::Create("GameRuleController").transform();
        for (const char* name : {"InputDirector", "RescueArm", "Crown"}) {
            engine::GameObject::Create(name, rules);
        }
        auto& arena = engine::GameObject::Create("FieldManager").AddComponent<FieldManager>();
        auto& stage = engine::GameObject::Create("Stage", &arena.transform()).AddComponent<Field>();
        stage.SpawnPointParent = &engine::GameObject::Create("SpawnPoints", &stage.transform()).transform();
        for (const engine::Vector3& at : kSpawnPoints) {
            engine::GameObject::Create("SpawnPoint", stage.SpawnPointParent.Get()).transform().SetPosition(at);
        }
        arena.stages.emplace_back(&stage);
        auto& floor = engine::GameObject::Create("Floor");
        floor.SetLayer(kFieldLayer);
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {2 * kFloorHalf, 1, 2 * kFloorHalf};
        auto& dead = engine::GameObject::Create("DeadArea");
        dead.SetTag("DeadArea");
        dead.transform().SetPosition({0, -8, 0});
        auto& deadBox = dead.AddComponent<engine::BoxCollider>();
        deadBox.size = {400, 8, 400};
        deadBox.isTrigger = true;
        scene.FinishLoad();
        Steps(10);  // the pools fill, one instance per frame
        // Every character is stepped in every physics step of the match, the human first, as the match does.
        StateManager::Game.OnPhysicsStep()
            .Subscribe([this] {
                for (auto& c : characters) {
                    if (BallHolderController* b = c.Get())
                        b->PhysicsStep();
                }
            })
            .AddTo(subscriptions);
    }
    ~MatchScene() {
        subscriptions.Dispose();
        Clean();
    }
    MatchScene(const MatchScene&) = delete;
    MatchScene& operator=(const MatchScene&) = delete;

    static void Clean() {
        StateManager::ResetForTests();
        ScoreManager::ResetForTests();
        Corvane::Storages::KeyValueStoreRepository::ResetForTests();
        Corvane::StageSystem::StageScoreManager::ResetSharedForTests();
        Corvane::SettingsObjects::ResetAll();
        engine::Physics::ResetForTests();
        engine::Platform::Reset();
        engine::Time::Reset();
        engine::Input::Reset();
    }

    // Title, matching, countdown, then the match itself.
    void StartGame() {
        for (auto* s : {&StateManager::Title, &StateManager::Matching, &StateManager::CountDown, &StateManager::Game}) {
            StateManager::Instance().ShiftTo(*s);
        }
    }

    // A character standing at position, facing +z, stepped in the match.
    BallHolderController& Character(const std::string& name, engine::Vector3 position = engine::Vector3(0)) {
        engine::GameObject& body = CharacterPrefabs::Character(rules, name);
        auto* holder = body.GetComponent<BallHolderController>();
        holder->initAttitude(position, engine::math::Identity());
        characters.emplace_back(holder);
        return *holder;
    }

    // Gives a character a held ball of size at once (as the ball-making routine does once it is due).
    SnowBall& GiveBall(BallHolderController& holder, float size) {
        SnowBall& ball = PoolManager::Instance().snowballPool->Rent();
        holder.heldBall = &ball;
        ball.Init(holder, *holder.snowBallHoldPos, size);
        ball.SetSizeUpRatio(0.2f);
        return ball;
    }

    static bool InPool(SnowBall& ball) { return PoolManager::Instance().snowballPool->IsQueued(ball); }

    void Steps(int n) { loop.RunFrames(n, kStep); }
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    static SettingManager& Settings() { return SettingManager::Instance(); }
    template <typename T>
    static void Tune(const char* key, T value) {
        SetTuningValue(Settings(), key, value);
    }

    Corvane::Storages::TestStorage storage;
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::InputSystem input;
    engine::PhysicsWorld physics;
    engine::TweenManager tweens;
    engine::Transform* rules = nullptr;
    std::vector<engine::Ref<BallHolderController>> characters;
    engine::rx::CompositeDisposable subscriptions;
};

}  // namespace actors_testing

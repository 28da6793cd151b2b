#pragma once

// The one fixture of the scenario tests: the real game scene, built and run headless as the program runs it, in a
// fresh data directory, with every process-wide state (singletons, stores, stand-ins, clock, input, physics)
// forgotten before and after each test, so no test sees what another left.
//
// Use: `using MyTest = GameSceneFixture;` or derive; override BeforeSceneLoads for what must be in place before the
// start. A test's own SetUp calls GameSceneFixture::SetUp() first, its own TearDown GameSceneFixture::TearDown()
// last. `scene` and `loop` are the real ones; every helper runs frames through `loop`.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/json/json.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics_world.h"
#include "engine/physics2d/physics2d.h"
#include "engine/tween/tween_manager.h"
#include "framework/storage/key_value_store.h"
#include "framework/storage/test_storage.h"
#include "game/presentation.h"
#include "match/flow/state_manager.h"

class GameSceneFixture : public ::testing::Test {
  protected:
    // The headless program's frame, seconds.
    static constexpr float FrameSeconds = 1.0f / 60;

    GameSceneFixture();
    ~GameSceneFixture() override;

    // Forgets every process-wide state, seeds the random numbers as the program does, lays the default SDK settings
    // (remote config answering "ok" at once), calls BeforeSceneLoads, then loads the scene (the Init state).
    void SetUp() override;
    // Quits the loop as the program does and stops the SDK worker; the scene then goes, then every state is reset.
    void TearDown() override;

    // Hook, run just before the scene loads: lay sdk.json settings, stored values, preferences, a seed here.
    virtual void BeforeSceneLoads() {}

    // Lays settings over resources/sdk.json as a test's sdk.json would (replacing the fixture's default).
    static void UseSdkSettings(const engine::Json& settings);
    // The key-value store of that name (e.g. ScoreManager::StoreName), in this test's data directory.
    static Corvane::Storages::KeyValueStore& Store(const std::string& name);
    // A stored preference of prefs.json, or defaultValue when absent.
    static std::string Preference(const std::string& key, const std::string& defaultValue = "");

    // Runs count frames of frameSeconds each.
    void RunFrames(long count, float frameSeconds = FrameSeconds);
    // Runs frames of frameSeconds until seconds of real time have passed (rounded to whole frames).
    void RunSeconds(float seconds, float frameSeconds = FrameSeconds);
    // Runs frames until state is current, at most maxSeconds; fails with the state reached otherwise.
    ::testing::AssertionResult WaitForState(const StateManager::State& state, float maxSeconds = 10);

    // The object at a path of names from a scene root ("Canvas/TitleUI/StartButton"), active or not, or null.
    engine::GameObject* Find(const std::string& path) const;
    // The centre of a widget on the screen, pixels (origin bottom left), as the pointer reaches it.
    static engine::Vector2 ScreenCentre(const engine::Component& widget);
    // Taps the widget: the pointer goes down at its centre for one frame and comes up the next.
    void Tap(const engine::Component& widget);
    // Taps the object at that path (see Find); fails when there is none.
    ::testing::AssertionResult Tap(const std::string& path);
    // Presses the pointer at from, moves it a step each frame to reach to after seconds, then lifts it.
    void Drag(engine::Vector2 from, engine::Vector2 to, float seconds);

    // Declared first so it goes last: the states are forgotten once the scene and the data directory are gone.
    struct ProcessStateReset {
        ProcessStateReset();
        ~ProcessStateReset();
        static void Reset();
    } processStateReset;
    Corvane::Storages::TestStorage storage;
    // As the program owns them (game/game_app.cpp): the headless presentation (input, null renderer), the scene,
    // its loop and the systems added to it, in the program's order.
    Presentation presentation;
    engine::Scene scene{"Main"};
    engine::Loop loop{scene};
    engine::TweenManager tweens;
    engine::AudioSystem audio;
    engine::PhysicsWorld physics;
    engine::Physics2D bodies2d;
};

#include "game/game_scene.h"

#include "engine/core/scene.h"
#include "engine/core/startup_hooks.h"
#include "framework/core/main_thread_action_container.h"
#include "framework/core/runtime_initializer.h"
#include "match/flow/state_manager.h"

void RegisterStartupHooks() {
    engine::StartupHooks::Clear();
    engine::StartupHooks::RegisterBeforeSceneLoad("RuntimeInitializer",
                                                  [] { Corvane::RuntimeInitializer::InitializeBeforeSceneLoad(); });
}

void BuildGameScene() {
    engine::GameObject::Create("StateManager").AddComponent<StateManager>();
}

#pragma once

namespace engine {
class Scene;
}

// Registers the program's start-up hooks, in the order the engine runs them.
void RegisterStartupHooks();

// Builds the one scene: its objects, their components and the values authored on them. Runs inside the scene's
// load, so everything built here wakes together once it is all in place.
void BuildGameScene();

// Starts the program's scene as the engine starts one: the start-up hooks that run before the scene loads, the scene
// built and woken, then the hooks that come after wake and before start.
void LoadGameScene(engine::Scene& scene);

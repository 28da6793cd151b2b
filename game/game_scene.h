#pragma once

// Registers the program's start-up hooks, in the order the engine runs them.
void RegisterStartupHooks();

// Builds the one scene: its objects, their components and the values authored on them. Runs inside the scene's
// load, so everything built here wakes together once it is all in place.
void BuildGameScene();

#pragma once

// Builds the arena into the scene being loaded: the stages with their floor parts, spawn points and connection
// texts, the beginners' guard wall, the kill zone under the floor and the arena's physics layers.
void BuildArena();

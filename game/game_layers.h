#pragma once

// The scene's named physics layers, and which of them touch.
namespace GameLayers {

constexpr int FieldCollider = 8;   // the arena's solid floor parts
constexpr int BreakingField = 9;   // floor parts that are breaking apart
constexpr int PlayerTrigger = 12;  // the characters' reach for pushing each other apart; touches only itself

// Names the layers and sets which pass through each other. Safe to call again.
void Define();

}  // namespace GameLayers

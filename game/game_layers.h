#pragma once

// The scene's own physics layers beyond the arena's, and which of them touch.
namespace GameLayers {

constexpr int PlayerTrigger = 12;  // the characters' reach for pushing each other apart; touches only itself
constexpr int Glow = 13;           // bright things the main camera's cross-flare glow picks out; drawn as usual too

// Names the layers and sets which pass through each other. Safe to call again.
void Define();

}  // namespace GameLayers

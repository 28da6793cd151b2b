#pragma once

#include "engine/core/scene.h"

// The pick-up items and the shield a shield item gives, as authored.
namespace BattleItemPrefabs {

// The reach of an item's trigger about its centre, metres at item scale 1; the centre stands this high.
constexpr float kItemReach = 0.5f;
// The shield's parts stand this far from the body's centre line, metres at shield scale 1.
constexpr float kShieldRadius = 1.0f;

engine::GameObject& ShieldItem(engine::Transform* parent);
engine::GameObject& SizeUpItem(engine::Transform* parent);
// The shield's template: ShieldParent over three parts, at scale 0 until the item grows it.
engine::GameObject& Shield(engine::Transform* parent);

}  // namespace BattleItemPrefabs

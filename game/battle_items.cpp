#include "game/battle_items.h"

#include "engine/core/game_object.h"
#include "game/prefabs/battle_item_prefabs.h"
#include "match/items/battle_item_generator.h"

namespace {

// Seconds between items early in a match: often enough that a match of a minute sees a few.
constexpr float kGenerateTimeMin = 6;
constexpr float kGenerateTimeMax = 12;

}  // namespace

void BuildBattleItems() {
    auto& generator = engine::GameObject::Create("BattleItemGenerator").AddComponent<BattleItemGenerator>();
    generator.BattleItemList = {BattleItemPrefabs::ShieldItem, BattleItemPrefabs::SizeUpItem};
    generator.shieldEffectTemplate = BattleItemPrefabs::Shield;
    generator.GenerateTimeMin = kGenerateTimeMin;
    generator.GenerateTimeMax = kGenerateTimeMax;
}

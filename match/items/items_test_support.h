#pragma once

// For tests of the battle items: the characters' match scene with the game's item spawner, items and shield.
// Header only.

#include <vector>

#include "game/battle_items.h"
#include "game/prefabs/battle_item_prefabs.h"
#include "match/actors/actors_test_support.h"
#include "match/items/battle_item_generator.h"
#include "match/items/shield_parent.h"

namespace items_testing {

class ItemScene : public actors_testing::MatchScene {
  public:
    ItemScene() {
        BuildBattleItems();
        generator = &BattleItemGenerator::Instance();
    }

    // The items on the arena now, in the order they came.
    std::vector<engine::GameObject*> Items() const {
        std::vector<engine::GameObject*> items;
        for (engine::Transform* child : generator->transform().Children()) {
            if (!child->gameObject().IsDestroying()) {
                items.push_back(&child->gameObject());
            }
        }
        return items;
    }

    // An item made from prefab, lying on the arena at position.
    engine::GameObject& Place(const engine::Prefab& prefab, engine::Vector3 position) {
        engine::GameObject& item = engine::Instantiate(prefab, &generator->transform());
        item.transform().SetPosition(position);
        item.transform().SetLocalScale(engine::Vector3(BattleItemGenerator::kItemScale));
        return item;
    }

    // The parts of the shield character wears that are still there.
    static int ShieldParts(const BallHolderController& character) {
        const engine::GameObject* shield = character.shield.Get();
        if (!shield || shield->IsDestroying()) {
            return 0;
        }
        int parts = 0;
        for (const auto& part : shield->GetComponent<ShieldParent>()->objs) {
            if (const engine::GameObject* p = part.Get(); p && !p->IsDestroying()) {
                ++parts;
            }
        }
        return parts;
    }

    BattleItemGenerator* generator = nullptr;
};

}  // namespace items_testing

/*
 * Lets the first collider tagged as a player take an item: the flag is set first, then the hook
 * runs, then the object goes.
 */
#include "match/items/battle_item_base.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "match/actors/ball_holder_controller.h"

void BattleItemBase::OnHitPlayer(engine::Collider&) {}

void BattleItemBase::OnTriggerEnter(engine::Collider& other) {
    if (taken || !other.gameObject().CompareTag(BallHolderController::Tag)) {
        return;
    }
    taken = true;
    OnHitPlayer(other);
    engine::Destroy(&gameObject());
}

#pragma once

#include "engine/core/component.h"
#include "engine/physics/collider.h"

// Every pick-up item on the arena: the first character that touches its trigger takes it, and the item is gone.
class BattleItemBase : public engine::Component {
  public:
    // What taking the item does to the character whose collider (tagged "Player") touched it.
    virtual void OnHitPlayer(engine::Collider& other);

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool taken = false;  // two colliders touching in one step take it once
};

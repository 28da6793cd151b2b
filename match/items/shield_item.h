#pragma once

#include "match/items/battle_item_base.h"

// The shield item: its picker gets a spinning shield of three parts, in place of any shield it had.
class ShieldItem final : public BattleItemBase {
  public:
    static constexpr float kShieldScale = 0.8f;
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kTurnSeconds = 2;  // one full turn

    void OnHitPlayer(engine::Collider& other) override;
};

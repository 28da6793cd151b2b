#pragma once

#include "engine/render/particle_system.h"
#include "match/items/battle_item_base.h"

// The size-up item: its picker grows at once, with a short burst of sparkles on its body.
class SizeUpItem final : public BattleItemBase {
  public:
    // Authored: the effect shown on the picker, a child of the item until then.
    engine::Ref<engine::ParticleSystem> ItemEffect;

    static constexpr float kGrowCount = 2;  // half a unit of scale per count
    static constexpr float kEffectHeight = 0.33f;
    static constexpr float kEffectScale = 0.5f;
    static constexpr float kEffectInSeconds = 0.2f;
    static constexpr float kEffectHoldSeconds = 0.3f;
    static constexpr float kEffectOutSeconds = 0.1f;

    void OnHitPlayer(engine::Collider& other) override;
};

#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "match/items/shield_effect.h"

// The shield a shield item puts round a character: three parts spaced a third of a turn apart, each stopping one
// enemy ball. It goes once all three are used up.
class ShieldParent final : public engine::Component {
  public:
    // Authored: the three parts and their shield components, in the same order.
    std::vector<engine::Ref<engine::GameObject>> objs;
    std::vector<engine::Ref<ShieldEffect>> shield;

    static constexpr float kPartSpacing = 120;  // degrees of yaw between parts

    // Hands the protected character to every part.
    void Init(BallHolderController& ballHolder);

    void Start() override;
    void Update() override;
};

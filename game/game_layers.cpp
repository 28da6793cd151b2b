#include "game/game_layers.h"

#include "engine/core/layer_mask.h"
#include "engine/physics/physics.h"

namespace GameLayers {

void Define() {
    engine::LayerMask::Define(PlayerTrigger, "PlayerTrigger");
    engine::LayerMask::Define(Glow, "Glow");
    // The push reach meets only other characters' reach: not the floor, balls, bodies or the dead area.
    for (int layer = 0; layer < engine::LayerMask::kCount; ++layer) {
        engine::Physics::IgnoreLayerCollision(PlayerTrigger, layer, layer != PlayerTrigger);
    }
}

}  // namespace GameLayers

#pragma once

#include "engine/core/scene.h"

// The overlays the game loads by template name.
namespace OverlayPrefabs {

// The loading overlay: a canvas over every screen with a dimming layer and a spinning indicator, both hidden.
engine::GameObject& DialogView(engine::Transform* parent);

}  // namespace OverlayPrefabs

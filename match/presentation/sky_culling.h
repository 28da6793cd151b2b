#pragma once

#include "engine/core/component.h"

namespace engine {
class Camera;
}

// Leaves out its camera's sky while the sea fills the whole view. The sky is drawn behind everything else, where
// nothing nearer stands; with the water in every pixel there is nowhere for it to show, yet the software renderer
// would still test each pixel against it. Drawn again as soon as a corner of the view reaches past the water.
class SkyCulling : public engine::Component {
  public:
    float seaHeight = 0;    // world y of the water, metres
    float seaHalfSize = 0;  // the water is a square reaching this far from the world's middle along x and z, metres
    // The corners of the view must meet the water this much inside its edge, so that a camera moved later in the
    // frame (a rig that follows a growing body) cannot uncover sky in the frame drawn without it (metres).
    static constexpr float Margin = 20;

    void LateUpdate() override;

    // Whether every line of sight of the camera meets the square of water: its four corners do (the square is
    // convex, and so is the view).
    static bool SeaFillsView(const engine::Camera& camera, float seaHeight, float seaHalfSize);
};

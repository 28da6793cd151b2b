#pragma once

#include "engine/loop/loop.h"

namespace engine {

class Scene;

// Where nothing draws (headless), places and lays out the canvases once a frame where the renderer would, so layout
// and screen math agree with a window; no geometry is built.
class CanvasLayoutSystem final : public FrameSystem {
  public:
    explicit CanvasLayoutSystem(Scene& scene) : scene(scene) {}
    void Render() override;

  private:
    Scene& scene;
};

}  // namespace engine

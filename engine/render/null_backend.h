#pragma once

#include "engine/render/render_backend.h"

namespace engine {

// The headless backend: takes every call and draws nothing. One that says it draws pixels gets the glyph and sprite
// pictures a window's backend would, for tests of what is built for drawing.
class NullBackend final : public RenderBackend {
  public:
    explicit NullBackend(bool drawsPixels = false) : drawsPixels(drawsPixels) {}
    bool DrawsPixels() const override { return drawsPixels; }
    void BeginFrame(int, int) override {}
    void SetTarget(const RenderTexture*) override {}
    void SetView(const ViewParams&) override {}
    void Clear(bool, const Color&, bool) override {}
    void DrawMesh(const Mesh&, int, const Material&, const Matrix4&, const LightParams&) override {}
    void DrawVertices(const UIVertex*, size_t, const uint32_t*, size_t, const Texture*, BlendMode, bool,
                      const Matrix4&) override {}
    void EndFrame() override {}

  private:
    bool drawsPixels;
};

}  // namespace engine

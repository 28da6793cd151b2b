#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

class Mesh;
class Material;
class Texture;
class RenderTexture;
class Shader;
class EffectMaterial;

// A vertex of the user interface, particles and trails: a position, a texture coordinate and a colour.
struct UIVertex {
    Vector3 position{0};
    Vector2 uv{0};
    uint32_t color = 0xffffffffu;  // 8-bit RGBA, red in the low byte
};

enum class BlendMode { Opaque, Alpha, Additive };

// Where and how a view is drawn.
struct ViewParams {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 cameraPosition{0};
    Rect viewport;  // in the target's pixels
};

// The light a surface receives: one directional light and the ambient colour.
struct LightParams {
    Vector3 towardsLight{0, 1, 0};
    Color lightColor = Color::Black();
    Color ambient = Color::Black();
};

// What the renderer asks of a graphics API. The null backend draws nothing; the OpenGL backend draws for real.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    // Whether pixels are drawn at all (text glyphs are then rasterised into the atlas).
    virtual bool DrawsPixels() const = 0;
    // The screen's size in pixels for this frame.
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    // Draws into a render texture from now on, or into the screen (none).
    virtual void SetTarget(const RenderTexture* target) = 0;
    virtual void SetView(const ViewParams& view) = 0;
    virtual void Clear(bool color, const Color& clearColor, bool depth) = 0;
    virtual void DrawMesh(const Mesh& mesh, int submesh, const Material& material, const Matrix4& model,
                          const LightParams& light) = 0;
    // A mesh that shows only where nothing nearer has been drawn yet (the sky, drawn after the opaque surfaces so
    // that the pixels they cover are never shaded twice).
    virtual void DrawBackdrop(const Mesh& mesh, int submesh, const Material& material, const Matrix4& model,
                              const LightParams& light) {
        DrawMesh(mesh, submesh, material, model, light);
    }
    // Triangles of coloured, textured vertices (no texture: white), placed by model in the current view.
    virtual void DrawVertices(const UIVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                              const Texture* texture, BlendMode blend, bool depthTest, const Matrix4& model) = 0;
    virtual void EndFrame() = 0;

    // Image effects: whether full-screen fragment passes over render textures run here at all, whether one
    // effect shader builds, and one pass that draws source over the whole destination (none: the screen) through
    // the material (none: a copy). A backend without them draws nothing for a pass.
    virtual bool SupportsImageEffects() const { return false; }
    virtual bool SupportsShader(const Shader&) { return false; }
    virtual void DrawFullscreenPass(const Texture&, const RenderTexture*, const EffectMaterial*) {}
    // What a pass drawn within an area leaves outside it: black, or a copy of its source.
    enum class OutsidePass { Black, Source };
    // One pass drawn only inside area (0..1 across the destination, from the lower left), the rest of the
    // destination made as outside says. A backend that cannot limit a pass draws it whole.
    virtual void DrawPassWithin(const Texture& source, const RenderTexture* destination, const EffectMaterial* material,
                                const Rect& area, OutsidePass outside) {
        (void)area;
        (void)outside;
        DrawFullscreenPass(source, destination, material);
    }
};

}  // namespace engine

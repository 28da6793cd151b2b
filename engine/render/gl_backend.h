#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gpu_slot.h"
#include "engine/render/render_backend.h"

namespace engine {

class Texture2D;

// Draws with OpenGL 3.3 core through libepoxy. Needs a current context for its whole life (the window makes one).
// When the screen's size (the rendering resolution) differs from the window's drawable size, the frame is drawn
// into an offscreen target of the screen's size and stretched onto the window at the end.
class GlBackend final : public RenderBackend, public GpuReleaser {
  public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Whether the context offers what the backend needs; the reason when not.
    bool ok() const { return ready; }
    const std::string& error() const { return failure; }

    void SetDrawableSize(int width, int height);

    bool DrawsPixels() const override { return true; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void SetTarget(const RenderTexture* target) override;
    void SetView(const ViewParams& view) override;
    void Clear(bool color, const Color& clearColor, bool depth) override;
    void DrawMesh(const Mesh& mesh, int submesh, const Material& material, const Matrix4& model,
                  const LightParams& light) override;
    void DrawBackdrop(const Mesh& mesh, int submesh, const Material& material, const Matrix4& model,
                      const LightParams& light) override;
    void DrawVertices(const UIVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                      const Texture* texture, BlendMode blend, bool depthTest, const Matrix4& model) override;
    void EndFrame() override;
    bool SupportsImageEffects() const override { return ready; }
    bool SupportsShader(const Shader& shader) override;
    void DrawFullscreenPass(const Texture& source, const RenderTexture* destination,
                            const EffectMaterial* material) override;
    void DrawPassWithin(const Texture& source, const RenderTexture* destination, const EffectMaterial* material,
                        const Rect& area, OutsidePass outside) override;

    // Waits until everything drawn so far has reached its target, so that a frame's time includes its drawing.
    void Finish() const;
    // The window's pixels after EndFrame, as RGBA rows from the top.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // The pixels of a render texture, as RGBA rows from the top.
    bool ReadPixels(const RenderTexture& texture, std::vector<uint8_t>& rgba) const;

    void ReleaseSlot(GpuSlot& slot) override;

  private:
    struct Program {
        uint32_t id = 0;
        int model = -1, viewProjection = -1, normalMatrix = -1, color = -1, towardsLight = -1, lightColor = -1,
            ambient = -1, emission = -1, texture = -1, mvp = -1;
    };
    bool Build();
    // A program of a vertex and a fragment shader; the fragment's source may come in two parts (a head, a body).
    uint32_t Compile(const char* vertex, const char* fragment, const char* fragmentBody = nullptr);
    void BindTexture(const Texture* texture, int unit);
    // Gives a texture name the picture's storage, pixels and sampling.
    void SpecifyTexture(const Texture2D& image, uint32_t handle);
    // Writes rows [top, bottom) of the picture into the bound texture.
    void UploadRows(const Texture2D& image, int top, int bottom);
    void DeleteSpareTextures(GpuSlot& slot);
    void UploadMesh(const Mesh& mesh);
    void EnsureTarget(const RenderTexture& target);
    void EnsureScreenTarget();
    void ApplyBlend(BlendMode blend);
    // What the last clears of a render texture left in it, while nothing has been drawn into it since.
    struct ClearedTarget {
        uint32_t framebuffer = 0;
        bool color = false;
        Color colorValue;
        bool depth = false;
    };
    ClearedTarget* ClearedState(uint32_t framebuffer);
    void ForgetCleared(uint32_t framebuffer);
    // Something is drawn into the current target.
    void TouchTarget();
    // The program of an effect shader, built on first use; 0 when it does not build.
    uint32_t EffectProgram(const std::string& fragmentSource, const std::string& name);

    // A picture replaced whole, frame after frame, keeps this many storages in its slot and writes the one drawn
    // longest ago.
    static constexpr int kTextureCopies = 3;
    uint64_t generation;
    bool ready = false;
    std::string failure;
    // The mesh shader's variants: bit 0 lit, bit 1 textured.
    static constexpr int kMeshVariants = 4;
    Program meshPrograms[kMeshVariants];
    Program uiProgram;
    uint32_t uiVao = 0, uiVbo = 0, uiIbo = 0;
    size_t uiVboBytes = 0, uiIboBytes = 0;
    uint32_t whiteTexture = 0;
    uint32_t screenFbo = 0, screenColor = 0, screenDepth = 0;
    int screenFboWidth = 0, screenFboHeight = 0;
    int drawableWidth = 1, drawableHeight = 1;
    int frameWidth = 1, frameHeight = 1;
    bool offscreenScreen = false;
    Matrix4 viewProjection{1.0f};
    Rect viewport;
    const RenderTexture* currentTarget = nullptr;
    // Effect programs by their fragment source (0: it did not build), the copy pass, and the empty vertex array
    // a full-screen triangle is drawn from.
    std::map<std::string, uint32_t> effectPrograms;
    uint32_t fullscreenVao = 0;
    // Reads texels as they are, for a pass's pictures of the pass's own size.
    uint32_t texelSampler = 0;
    std::vector<ClearedTarget> clearedTargets;
    // The fence after the last frame's drawing, waited for at the end of the next one; and how long that wait may
    // last at most (nanoseconds).
    void* previousFrameDone = nullptr;
    static constexpr uint64_t kFrameWaitLimitNs = 1'000'000'000;
};

}  // namespace engine

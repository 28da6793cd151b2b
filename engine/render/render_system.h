#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/render/render_backend.h"

namespace engine {

class Camera;
class Scene;
class MeshRenderer;
class Component;
class RenderSystem;
class RenderTexture;
class Shader;

// Counts of one frame's drawing.
struct RenderStats {
    int drawCalls = 0;  // every call that reached the backend
    int meshDrawCalls = 0;
    int canvasDrawCalls = 0;  // user-interface batches
    int effectDrawCalls = 0;  // particles and trails
    int imageEffectPasses = 0;  // full-screen passes of cameras' image effects
    int triangles = 0;
    int cameras = 0;
    int culled = 0;  // meshes outside a camera's view, not drawn
};

// What draws the canvases of the user interface; installed by the user-interface module.
class CanvasDrawer {
  public:
    virtual ~CanvasDrawer() = default;
    // Before any camera draws: lays the canvases out, builds their geometry, and marks the renderers they draw.
    virtual void PrepareCanvases(RenderSystem& renderer) = 0;
    // After a camera's scene: the canvases that camera shows (camera-space and world-space ones).
    virtual void DrawCanvasesOfCamera(RenderSystem& renderer, Camera& camera) = 0;
    // Last: the canvases laid over the screen.
    virtual void DrawOverlayCanvases(RenderSystem& renderer) = 0;

    static void Install(CanvasDrawer* drawer);
    static CanvasDrawer* Installed();
};

// Draws the scene every frame: each camera in depth order (its opaque meshes by queue, then its sky behind them, then
// particles, trails and transparent meshes from back to front, then its canvases), then the overlay canvases. The same code runs with
// the null backend headless, so counts and screen math agree with a window.
class RenderSystem : public FrameSystem {
  public:
    RenderSystem(Scene& scene, RenderBackend& backend);
    ~RenderSystem() override;

    void Render() override { RenderFrame(); }
    void RenderFrame();

    // The renderer drawing the scene now, if any.
    static RenderSystem* Active();
    // Whether the active renderer runs cameras' image effects, and whether it can build an effect's shader.
    static bool SupportsImageEffects();
    static bool SupportsShader(const Shader& shader);

    RenderBackend& backend() { return *theBackend; }
    Scene& scene() { return *theScene; }
    const RenderStats& stats() const { return lastStats; }
    uint64_t frameNumber() const { return frame; }
    int screenWidth() const { return width; }
    int screenHeight() const { return height; }
    // Whether a camera drew onto the screen this frame (the overlay canvases come after the cameras).
    bool screenHasCamera() const { return screenCamera; }
    // The draw calls a camera has made so far this frame (none before it draws): a camera that made none left its
    // target as its clear made it.
    int DrawCallsOf(const Camera& camera) const;
    // The part of a camera's view its draws this frame may have touched, 0..1 across its viewport from the lower
    // left (an empty rectangle when it drew nothing): meshes by their bounds, anything else as the whole view.
    Rect DrawnAreaOf(const Camera& camera) const;

    // Helpers for the canvas drawer (counted in the stats).
    void SetView(const ViewParams& view) { theBackend->SetView(view); }
    void ClearDepth() { theBackend->Clear(false, Color::Clear(), true); }
    void DrawVertices(const UIVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                      const Texture* texture, BlendMode blend, bool depthTest, const Matrix4& model, bool isCanvas);
    // Draws a mesh renderer with the frame's light; model is its local-to-world matrix.
    void DrawMeshRenderer(MeshRenderer& renderer, const Matrix4& model);
    LightParams FrameLight() const { return light; }
    // The view of a camera.
    static ViewParams ViewOf(const Camera& camera);
    // The view of the screen in pixels (origin lower left), for overlay canvases.
    ViewParams ScreenView() const;

  private:
    void RenderCamera(Camera& camera);
    void DrawSkybox(const Camera& camera);
    // A camera with image effects draws into a texture of its size first; none when its effects do not run.
    RenderTexture* BeginImageEffects(Camera& camera);
    // Runs the camera's effects over what it drew, into its real target.
    void EndImageEffects(Camera& camera, RenderTexture& picture);
    friend class CameraImageEffectPasses;
    static void MakeActive(RenderSystem* renderer);
    bool InScene(const Component& c) const;

    Scene* theScene;
    RenderBackend* theBackend;
    RenderStats current;
    RenderStats lastStats;
    uint64_t frame = 0;
    int width = 0;
    int height = 0;
    bool screenCamera = false;
    LightParams light;
    // Reused every frame, so a steady frame allocates nothing.
    std::vector<Camera*> cameras;
    struct CameraDraws {
        const Camera* camera;
        int calls;
        Rect area;
    };
    std::vector<CameraDraws> drawsByCamera;
    // What the camera drawing now has touched so far, as in DrawnAreaOf.
    Rect drawnArea;
    bool drawnAnything = false;
    Matrix4 drawnViewProjection{1.0f};
    void MarkDrawn(const Rect& area);
    void MarkDrawn(const Mesh& mesh, const Matrix4& model);
    struct TransparentItem {
        float distance;
        int kind;  // 0 mesh, 1 particles, 2 trail
        Component* item;
        int submesh;
    };
    std::vector<TransparentItem> transparent;
    // Opaque surfaces of later queues than the default, drawn after the others.
    struct LaterItem {
        int queue;
        MeshRenderer* renderer;
        int submesh;
        Matrix4 model;
    };
    std::vector<LaterItem> later;
    std::vector<UIVertex> effectVertices;
    std::vector<uint32_t> effectIndices;
    // Textures of image effects, kept from frame to frame; the flag marks those in use.
    struct Temporary {
        std::unique_ptr<RenderTexture> texture;
        bool inUse = false;
    };
    std::vector<Temporary> temporaries;
};

}  // namespace engine

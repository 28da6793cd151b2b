#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/text_generator.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class MeshRenderer;
class Scene;
class Texture;
class Transform;

// Draws the canvases and finds what the pointer is over. Each frame it places the root canvases (over the screen
// or in front of their camera, scaled by their scalers), runs the layout when something changed, then walks each
// canvas in hierarchy order and packs its graphics into as few batches as possible: consecutive graphics from the
// same texture go out in one draw call. 3D models and particles under a canvas are drawn in their place in that
// order (models over what came before them, with a fresh depth buffer).
class UISystem final : public CanvasDrawer {
  public:
    // The one instance; it installs itself as the renderer's canvas drawer.
    static UISystem& Instance();

    // Places the root canvases of the scene, sets their scale factors and lays them out when needed.
    void UpdateCanvases(Scene& scene);

    struct Hit {
        Graphic* graphic = nullptr;
        Vector3 worldPosition{0};
        Vector2 screenPosition{0};
        Canvas* canvas = nullptr;
    };
    // The topmost graphic that takes pointer hits at a screen point (pixels, origin lower left): the last drawn,
    // in the topmost canvas, that is a raycast target, lies inside every mask above it and under no canvas group
    // that lets hits through. A rectangle scaled to nothing takes none.
    bool Raycast(Scene& scene, const Vector2& screenPoint, Hit& hit);

    void PrepareCanvases(RenderSystem& renderer) override;
    void DrawCanvasesOfCamera(RenderSystem& renderer, Camera& camera) override;
    void DrawOverlayCanvases(RenderSystem& renderer) override;

    // The draw calls the last frame's canvases took (their batches), for tests.
    int batchCount() const { return static_cast<int>(items.size()); }

    // One graphic as the last frame drew it on a screen-space canvas, in drawing order: where its triangles landed
    // on the screen (pixels, origin lower left) after any mask cut them, where they would have landed uncut, and the
    // colour the canvas groups and controls multiplied it by.
    struct DrawnGraphic {
        Graphic* graphic = nullptr;
        Rect screenBounds;
        Rect uncutBounds;
        Color multiplier;
    };
    // Keeps the list of drawn graphics from the next frame on (off by default: a frame pays nothing for it).
    void SetRecordsDrawnGraphics(bool on);
    const std::vector<DrawnGraphic>& drawnGraphics() const { return drawnList; }

  private:
    UISystem() = default;

    struct ClipRect {
        bool active = false;
        Rect rect;
    };
    struct CanvasDraw {
        Canvas* canvas = nullptr;
        Canvas* root = nullptr;
        int mode = 0;  // RenderMode
        Camera* camera = nullptr;
        int sortingOrder = 0;
        int sequence = 0;   // place in the hierarchy, for canvases of equal sorting order
        int path[12] = {};  // sibling indices from the scene's root down to the canvas
        int pathLength = 0;
        Matrix4 rootToWorld{1.0f};
        Matrix4 canvasToRoot{1.0f};
        float pixelScale = 1;
        float startAlpha = 1;
        bool startBlocks = true;
        size_t firstItem = 0;
        size_t itemCount = 0;
    };
    enum class ItemKind { Vertices, Mesh, ClearDepth };
    struct Item {
        ItemKind kind = ItemKind::Vertices;
        const Texture* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
        size_t firstVertex = 0;
        size_t vertexCount = 0;
        size_t firstIndex = 0;
        size_t indexCount = 0;
        MeshRenderer* renderer = nullptr;
        Matrix4 model{1.0f};
    };

    void PlaceRootCanvas(Canvas& canvas, int screenWidth, int screenHeight, float dpi);
    static bool HierarchyBefore(const CanvasDraw& a, const CanvasDraw& b);
    void CollectCanvases(Scene& scene);
    void BuildCanvas(CanvasDraw& draw, uint64_t frame);
    void DrawBuilt(RenderSystem& renderer, const CanvasDraw& draw);
    void TraverseDraw(Transform& t, const Matrix4& m, float alpha, ClipRect clip, bool isStart);
    void EmitGraphic(Graphic& g, const Matrix4& m, float alpha, const ClipRect& clip);
    void RecordDrawn(Graphic& g, const Color& multiplier);
    void EmitRenderers(Transform& t, const Matrix4& m, float alpha);
    Item& BatchFor(const Texture* texture, BlendMode blend);
    // Appends a triangle cut to the clip rectangle; indices are counted from the start of out.
    static void AddTriangle(std::vector<UIVertex>& out, std::vector<uint32_t>& outIndices, const UIVertex& a,
                            const UIVertex& b, const UIVertex& c, const ClipRect& clip);
    void Append(Item& item, const std::vector<UIVertex>& v, const std::vector<uint32_t>& idx);
    void TraverseHit(Transform& t, const Matrix4& m, bool blocks, bool isStart, const Vector2& point, Graphic*& best);
    bool CanvasPoint(const CanvasDraw& draw, const Vector2& screenPoint, Vector2& point) const;

    std::vector<CanvasDraw> draws;
    std::vector<Item> items;
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIVertex> scratch;
    std::vector<uint32_t> scratchIndices;
    // The notice shown when nothing at all draws on the screen.
    void DrawNotice(RenderSystem& renderer);
    TextGenerator noticeText;
    std::vector<UIVertex> noticeVertices;
    std::vector<uint32_t> noticeIndices;
    int noticeWidth = 0;
    int noticeHeight = 0;
    uint64_t noticeGeneration = 0;
    CanvasDraw* building = nullptr;
    uint64_t buildFrame = 0;
    bool recordsDrawn = false;
    std::vector<DrawnGraphic> drawnList;
};

}  // namespace engine

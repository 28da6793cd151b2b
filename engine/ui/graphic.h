#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/render/render_backend.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;

// Something drawn on a canvas: it fills its rectangle with triangles in its colour. Its geometry is made again
// only when it changes (colour, size, picture); moving it costs nothing. A graphic with raycastTarget takes
// pointer hits within its rectangle, even where it is transparent.
class Graphic : public Component {
  public:
    ~Graphic() override;
    void OnEnable() override;
    void OnDisable() override;

    const Color& color() const { return graphicColor; }
    virtual void SetColor(const Color& value);
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest enclosing canvas, or none.
    Canvas* canvas() const;

    // A colour the controls multiply the graphic by (pressed, disabled), apart from its own colour.
    const Color& tint() const { return tintColor; }
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);

    void SetVerticesDirty() { verticesDirty = true; }
    void SetLayoutDirty();
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }

    // The graphic's triangles in its rectangle's space, made again when needed. pixelScale is the number of
    // screen pixels per canvas unit (text is drawn at that resolution).
    void BuildGeometry(float pixelScale);
    const std::vector<UIVertex>& vertices() const { return geometryVertices; }
    const std::vector<uint32_t>& indices() const { return geometryIndices; }
    virtual const Texture* mainTexture() const;
    // Whether a point in the rectangle's space takes a pointer hit (inside the rectangle already tested).
    virtual bool IsRaycastLocationValid(const Vector2&) const { return true; }
    // Grows each time the geometry is made again.
    uint64_t geometryVersion() const { return version; }

    // The geometry as last placed in its canvas (moved, tinted, clipped), kept so that a graphic that has not
    // changed costs a copy a frame. Kept by the interface's drawing.
    struct Placement {
        std::vector<UIVertex> vertices;
        std::vector<uint32_t> indices;
        Matrix4 matrix{1.0f};
        Color multiplier;
        Rect clip;
        bool clipped = false;
        uint64_t geometryVersion = 0;
        bool valid = false;
    };
    Placement& placement() { return placed; }

  protected:
    virtual void OnPopulateMesh(VertexHelper& helper);
    // Whether the geometry depends on the pixel scale (text does).
    virtual bool UsesPixelScale() const { return false; }
    // A stamp that, when it changes, asks for new geometry (text watches the glyph atlas).
    virtual uint64_t GeometryStamp() const { return 0; }
    float pixelScale() const { return builtScale; }

    Color graphicColor = Color::White();
    Color tintColor = Color::White();

  private:
    void ApplyEffects();

    std::vector<UIVertex> geometryVertices;
    std::vector<uint32_t> geometryIndices;
    bool verticesDirty = true;
    Rect builtRect;
    float builtScale = 0;
    uint64_t builtStamp = 0;
    uint64_t version = 0;
    Placement placed;
};

}  // namespace engine

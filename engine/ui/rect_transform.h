#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/core/transform.h"

namespace engine {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class Graphic;
class RectMask2D;

// The transform of a user-interface element: a rectangle placed by anchors in its parent's rectangle.
// The anchors (fractions of the parent's rectangle) fix a reference rectangle; sizeDelta is the size added to it
// (negative on a stretched rectangle to leave a margin), the pivot (a fraction of the element's own rectangle) is
// the point that sits at anchoredPosition from the anchors' reference point, and about which it turns and scales.
// The local position follows from these and the parent's rectangle; setting the local position moves the
// anchored position instead. Units are canvas units (pixels of the reference resolution on a scaled canvas).
class RectTransform final : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform();
    // A new user-interface object under parent (centred, 100 by 100 units), as its rectangle.
    static RectTransform& Create(std::string name, Transform* parent = nullptr);

    const Vector2& anchorMin() const { return minAnchor; }
    const Vector2& anchorMax() const { return maxAnchor; }
    const Vector2& pivot() const { return pivotPoint; }
    const Vector2& sizeDelta() const { return delta; }
    const Vector2& anchoredPosition() const { return anchored; }
    Vector3 anchoredPosition3D() const { return {anchored.x, anchored.y, localPosition().z}; }
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& value);
    void SetSizeDelta(const Vector2& value);
    void SetAnchoredPosition(const Vector2& value);
    void SetAnchoredPosition3D(const Vector3& value);
    // Edges relative to the anchors: offsetMin is the lower-left corner's offset from the lower-left anchor,
    // offsetMax the upper-right corner's from the upper-right anchor.
    Vector2 offsetMin() const { return anchored - delta * pivotPoint; }
    Vector2 offsetMax() const { return anchored + delta * (Vector2(1) - pivotPoint); }
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);
    // Sets the size on one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, inset from it, with a size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors stretched over the whole parent, with no margin.
    void Stretch();

    // The rectangle in local space (about the pivot).
    const Rect& rect() const { return localRect; }
    // Corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // The parent's rectangle, or an empty one at its origin when the parent is not a rectangle.
    Rect ParentRect() const;

    // The user-interface parts on this element's object, found once and kept until its components change.
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasScaler* scaler = nullptr;
        CanvasGroup* group = nullptr;
        Graphic* graphic = nullptr;
        RectMask2D* mask = nullptr;
        class ILayoutIgnorer* ignorer = nullptr;
        bool hasRenderers = false;  // meshes or particles
    };
    const Parts& parts() const;

    // Grows whenever a rectangle's size, anchors or pivot change anywhere; layouts watch it.
    static uint64_t LayoutStamp() { return layoutStamp; }

  protected:
    void OnTransformChanged() override;

  private:
    // Places this element from its values and its parent's rectangle, then its children when its own rectangle
    // changed.
    void Apply();
    void SizeChanged();
    Vector2 AnchorReference(const Rect& parentRect) const;

    Vector2 minAnchor{0.5f};
    Vector2 maxAnchor{0.5f};
    Vector2 pivotPoint{0.5f};
    Vector2 delta{100.0f};
    Vector2 anchored{0.0f};
    Rect localRect{-50, -50, 100, 100};
    Vector3 appliedLocal{0.0f};
    Transform* appliedParent = nullptr;
    bool applying = false;

    mutable Parts cachedParts;
    mutable size_t partsComponentCount = 0;
    mutable uint64_t partsLastId = 0;

    static inline uint64_t layoutStamp = 1;
};

// The transform as a rectangle, or none when it is a plain transform (cheaper than a dynamic cast, which the
// per-frame walks of the interface would otherwise pay at every element).
inline RectTransform* AsRect(Transform* t) {
    return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}
inline const RectTransform* AsRect(const Transform* t) {
    return t && typeid(*t) == typeid(RectTransform) ? static_cast<const RectTransform*>(t) : nullptr;
}

}  // namespace engine

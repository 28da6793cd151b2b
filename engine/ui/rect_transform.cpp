#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine {

RectTransform::RectTransform() = default;

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
    return static_cast<RectTransform&>(GameObject::Create<RectTransform>(std::move(name), parent).transform());
}

Rect RectTransform::ParentRect() const {
    if (const auto* p = AsRect(parent())) {
        return p->localRect;
    }
    return {};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 anchor = minAnchor + (maxAnchor - minAnchor) * pivotPoint;
    return parentRect.position() + parentRect.size() * anchor;
}

void RectTransform::Apply() {
    const Rect parentRect = ParentRect();
    const Vector2 size = parentRect.size() * (maxAnchor - minAnchor) + delta;
    const Rect newRect(-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y);
    const Vector2 xy = AnchorReference(parentRect) + anchored;
    const Vector3 local(xy.x, xy.y, localPosition().z);
    appliedParent = parent();
    if (local != localPosition()) {
        applying = true;
        SetLocalPosition(local);
        applying = false;
    }
    appliedLocal = localPosition();
    if (!(newRect == localRect)) {
        if (newRect.size() != localRect.size()) {
            ++layoutStamp;
        }
        localRect = newRect;
        // Children hang from this rectangle: place them again.
        for (Transform* child : Children()) {
            if (auto* r = AsRect(child)) {
                r->Apply();
            }
        }
    }
}

void RectTransform::SizeChanged() {
    ++layoutStamp;
    Apply();
}

void RectTransform::OnTransformChanged() {
    if (applying) {
        return;
    }
    if (parent() != appliedParent) {
        // A new parent. When the local position was kept (not the world position), the anchored values stand
        // and the element is placed in its new parent; otherwise its new local position gives the anchored one.
        if (localPosition() != appliedLocal) {
            anchored = Vector2(localPosition()) - AnchorReference(ParentRect());
        }
        ++layoutStamp;
        Apply();
        return;
    }
    if (localPosition() != appliedLocal) {
        anchored = Vector2(localPosition()) - AnchorReference(ParentRect());
        appliedLocal = localPosition();
    }
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    if (value == minAnchor) {
        return;
    }
    minAnchor = value;
    SizeChanged();
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    if (value == maxAnchor) {
        return;
    }
    maxAnchor = value;
    SizeChanged();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (min == minAnchor && max == maxAnchor) {
        return;
    }
    minAnchor = min;
    maxAnchor = max;
    SizeChanged();
}

void RectTransform::SetPivot(const Vector2& value) {
    if (value == pivotPoint) {
        return;
    }
    pivotPoint = value;
    SizeChanged();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    if (value == delta) {
        return;
    }
    delta = value;
    SizeChanged();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    anchored = value;
    Apply();
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
    anchored = Vector2(value);
    if (localPosition().z != value.z) {
        Vector3 p = localPosition();
        p.z = value.z;
        applying = true;
        SetLocalPosition(p);
        applying = false;
    }
    Apply();
}

void RectTransform::SetOffsetMin(const Vector2& value) {
    Vector2 offset = value - offsetMin();
    delta -= offset;
    anchored += offset * (Vector2(1) - pivotPoint);
    SizeChanged();
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    Vector2 offset = value - offsetMax();
    delta += offset;
    anchored += offset * pivotPoint;
    SizeChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parentRect = ParentRect();
    Vector2 d = delta;
    d[i] = size - parentRect.size()[i] * (maxAnchor[i] - minAnchor[i]);
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    minAnchor[axis] = anchor;
    maxAnchor[axis] = anchor;
    delta[axis] = size;
    anchored[axis] = end ? -inset - size * (1.0f - pivotPoint[axis]) : inset + size * pivotPoint[axis];
    SizeChanged();
}

void RectTransform::Stretch() {
    minAnchor = Vector2(0);
    maxAnchor = Vector2(1);
    delta = Vector2(0);
    anchored = Vector2(0);
    SizeChanged();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect& r = localRect;
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4 m = localToWorldMatrix();
    for (Vector3& c : corners) {
        c = Vector3(m * Vector4(c, 1.0f));
    }
    return corners;
}

const RectTransform::Parts& RectTransform::parts() const {
    const auto& components = gameObject().Components();
    const uint64_t lastId = components.empty() ? 0 : components.back()->InstanceId();
    if (components.size() != partsComponentCount || lastId != partsLastId) {
        partsComponentCount = components.size();
        partsLastId = lastId;
        cachedParts = Parts{};
        for (const auto& c : components) {
            Component* component = c.get();
            if (auto* canvas = dynamic_cast<Canvas*>(component)) {
                cachedParts.canvas = canvas;
            } else if (auto* scaler = dynamic_cast<CanvasScaler*>(component)) {
                cachedParts.scaler = scaler;
            } else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
                cachedParts.group = group;
            } else if (auto* graphic = dynamic_cast<Graphic*>(component)) {
                cachedParts.graphic = cachedParts.graphic ? cachedParts.graphic : graphic;
            } else if (auto* mask = dynamic_cast<RectMask2D*>(component)) {
                cachedParts.mask = mask;
            } else if (dynamic_cast<MeshRenderer*>(component) || dynamic_cast<ParticleSystem*>(component)) {
                cachedParts.hasRenderers = true;
            }
            if (auto* ignorer = dynamic_cast<ILayoutIgnorer*>(component)) {
                cachedParts.ignorer = ignorer;
            }
        }
    }
    return cachedParts;
}

}  // namespace engine

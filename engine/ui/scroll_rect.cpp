#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_data.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    return (1.0f - (1.0f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Moves current towards target like a damped spring, over about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() {
    if (RectTransform* v = viewport.Get()) {
        return v;
    }
    return AsRect(&transform());
}

void ScrollRect::OnEnable() {
    hasPrevious = false;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view) {
        return;
    }
    viewBounds = {view->rect().min(), view->rect().max()};
    if (!c) {
        contentBounds = Box{};
        return;
    }
    // The content's corners in the view's space.
    const Matrix4 toView = view->worldToLocalMatrix() * c->localToWorldMatrix();
    Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vector3& corner : c->GetLocalCorners()) {
        Vector2 p(toView * Vector4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    contentBounds = {lo, hi};
    // Content smaller than the view is treated as if it filled the view about its pivot.
    Vector2 size = contentBounds.size();
    Vector2 centre = (contentBounds.min + contentBounds.max) * 0.5f;
    const Vector2 excess = viewBounds.size() - size;
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            centre[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = viewBounds.size()[axis];
        }
    }
    contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0);
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    Vector2 min = contentBounds.min, max = contentBounds.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = viewBounds.max.x - max.x;
        const float minOffset = viewBounds.min.x - min.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = viewBounds.max.y - max.y;
        const float minOffset = viewBounds.min.y - min.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    if (!horizontal)
        position.x = c->anchoredPosition().x;
    if (!vertical)
        position.y = c->anchoredPosition().y;
    if (position != c->anchoredPosition()) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

bool ScrollRect::ScreenToView(const Vector2& screen, Vector2& local) {
    RectTransform* view = ViewRect();
    if (!view) {
        return false;
    }
    Canvas* canvas = nullptr;
    for (Transform* t = &view->transform(); t && !canvas; t = t->parent()) {
        if (auto* r = AsRect(t))
            canvas = r->parts().canvas;
    }
    const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    const Matrix4 toLocal = view->worldToLocalMatrix();
    if (!root || root->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) {
        local = Vector2(toLocal * Vector4(screen, 0, 1));
        return true;
    }
    const Camera* camera = root->worldCamera ? root->worldCamera.Get() : Camera::main();
    if (!camera) {
        return false;
    }
    const Ray ray = camera->ScreenPointToRay({screen, 0});
    const Vector3 o(toLocal * Vector4(ray.origin, 1));
    const Vector3 d(toLocal * Vector4(ray.direction, 0));
    if (std::abs(d.z) < 1e-9f) {
        return false;
    }
    local = Vector2(o + d * (-o.z / d.z));
    return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    speed = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) {
        return;
    }
    UpdateBounds();
    if (!ScreenToView(eventData.position, pointerStart)) {
        return;
    }
    contentStart = content->anchoredPosition();
    dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging || !isActiveAndEnabled() || !content) {
        return;
    }
    Vector2 local;
    if (!ScreenToView(eventData.position, local)) {
        return;
    }
    UpdateBounds();
    Vector2 position = contentStart + (local - pointerStart);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, viewBounds.size().x);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, viewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2(0));
    if (!dragging && dt > 0 && (offset != Vector2(0) || speed != Vector2(0))) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float v = speed[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], v, elasticity, dt);
                if (std::abs(v) < 1)
                    v = 0;
                speed[axis] = v;
            } else if (inertia) {
                speed[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(speed[axis]) < 1)
                    speed[axis] = 0;
                position[axis] += speed[axis] * dt;
            } else {
                speed[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0) {
        const Vector2 fresh = (c->anchoredPosition() - previousPosition) / dt;
        speed = speed + (fresh - speed) * std::clamp(dt * 10.0f, 0.0f, 1.0f);
    }
    if (!hasPrevious || !(viewBounds == previousView) || !(contentBounds == previousContent) ||
        c->anchoredPosition() != previousPosition) {
        if (hasPrevious) {
            onValueChanged.Invoke(normalizedPosition());
        }
        previousView = viewBounds;
        previousContent = contentBounds;
        previousPosition = c->anchoredPosition();
        hasPrevious = true;
    }
}

float ScrollRect::Normalized(int axis) {
    UpdateBounds();
    const float contentSize = contentBounds.size()[axis];
    const float viewSize = viewBounds.size()[axis];
    if (contentSize <= viewSize) {
        return viewBounds.min[axis] > contentBounds.min[axis] ? 1.0f : 0.0f;
    }
    return (viewBounds.min[axis] - contentBounds.min[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) {
        return;
    }
    UpdateBounds();
    const float hidden = contentBounds.size()[axis] - viewBounds.size()[axis];
    const float contentMin = viewBounds.min[axis] - value * hidden;
    Vector3 local = c->localPosition();
    const float fresh = local[axis] + contentMin - contentBounds.min[axis];
    if (std::abs(local[axis] - fresh) > 0.01f) {
        local[axis] = fresh;
        c->SetLocalPosition(local);
        speed[axis] = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() {
    return {Normalized(0), Normalized(1)};
}
void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    SetNormalized(value.x, 0);
    SetNormalized(value.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() {
    return Normalized(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalized(value, 0);
}
float ScrollRect::verticalNormalizedPosition() {
    return Normalized(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalized(value, 1);
}

}  // namespace engine

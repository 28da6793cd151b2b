#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/component_registry.h"
#include "engine/render/sprites.h"
#include "engine/time/time.h"

namespace engine {
namespace {
constexpr int kCapacity = 256;
}

TrailRenderer::TrailRenderer() : ring(kCapacity) {}

TrailRenderer::~TrailRenderer() {
    ComponentRegistry<TrailRenderer>::Remove(this);
}

void TrailRenderer::OnEnable() {
    ComponentRegistry<TrailRenderer>::Add(this);
}

void TrailRenderer::OnDisable() {
    ComponentRegistry<TrailRenderer>::Remove(this);
    // A pooled trail shown again elsewhere must not join its old points to the new place.
    Clear();
}

void TrailRenderer::Clear() {
    count = 0;
    head = 0;
    hasCurrent = false;
}

const TrailRenderer::Point& TrailRenderer::At(int i) const {
    int index = (head - count + i + kCapacity * 2) % kCapacity;
    return ring[static_cast<size_t>(index)];
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return At(index).position;
}

void TrailRenderer::Push(const Vector3& position, double at) {
    ring[static_cast<size_t>(head)] = {position, at};
    head = (head + 1) % kCapacity;
    count = std::min(count + 1, kCapacity);
}

void TrailRenderer::LateUpdate() {
    now = Time::TimeAsDouble();
    current = transform().position();
    hasCurrent = true;
    // Points older than the trail's time go.
    while (count > 0 && now - At(0).time > static_cast<double>(time)) {
        --count;
    }
    if (!emitting || time <= 0) {
        return;
    }
    if (count == 0 || math::Distance(At(count - 1).position, current) >= minVertexDistance) {
        Push(current, now);
    }
}

BlendMode TrailRenderer::blendMode() const {
    auto m = sharedMaterial();
    return m && m->shader == ShaderKind::Additive ? BlendMode::Additive : BlendMode::Alpha;
}

int TrailRenderer::AppendStrip(const Vector3& cameraPosition, std::vector<UIVertex>& vertices,
                               std::vector<uint32_t>& indices) const {
    // The points, oldest first, then the object's own position as the head.
    const int points = count + ((hasCurrent && emitting && time > 0) ? 1 : 0);
    if (points < 2 || time <= 0) {
        return 0;
    }
    auto pointAt = [&](int i) { return i < count ? At(i).position : current; };
    auto ageAt = [&](int i) { return i < count ? static_cast<float>((now - At(i).time) / time) : 0.0f; };
    const Sprite* white = Sprites::White();
    Vector2 uv{(white->uv.x + white->uv.z) * 0.5f, (white->uv.y + white->uv.w) * 0.5f};
    auto m = sharedMaterial();
    Color tint = m ? m->color() : Color::White();
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < points; ++i) {
        Vector3 p = pointAt(i);
        Vector3 along = pointAt(std::min(i + 1, points - 1)) - pointAt(std::max(i - 1, 0));
        Vector3 toCamera = cameraPosition - p;
        Vector3 side = math::Normalized(glm::cross(along, toCamera));
        float t = std::clamp(ageAt(i), 0.0f, 1.0f);
        float half = math::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        uint32_t c = (Color::Lerp(startColor, endColor, t) * tint).ToRgba8();
        vertices.push_back({p - side * half, uv, c});
        vertices.push_back({p + side * half, uv, c});
    }
    for (int i = 0; i + 1 < points; ++i) {
        uint32_t a = base + static_cast<uint32_t>(i) * 2;
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return (points - 1) * 2;
}

}  // namespace engine

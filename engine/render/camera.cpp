#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/component_registry.h"
#include "engine/render/image_effect.h"

namespace engine {

Camera::~Camera() {
    ComponentRegistry<Camera>::Remove(this);
}
void Camera::OnEnable() {
    ComponentRegistry<Camera>::Add(this);
}
void Camera::OnDisable() {
    ComponentRegistry<Camera>::Remove(this);
}

bool Camera::HasImageEffects() const {
    return std::any_of(effects.begin(), effects.end(), [](const Ref<ImageEffect>& e) { return e.Get() != nullptr; });
}

void Camera::AddImageEffect(ImageEffect& effect) {
    RemoveImageEffect(effect);
    effects.emplace_back(&effect);
}

void Camera::RemoveImageEffect(ImageEffect& effect) {
    std::erase_if(effects, [&effect](const Ref<ImageEffect>& e) { return !e || e.Get() == &effect; });
}

int Camera::TargetWidth() const {
    return targetTexture ? targetTexture->width() : Platform::Values().screenWidth;
}

int Camera::TargetHeight() const {
    return targetTexture ? targetTexture->height() : Platform::Values().screenHeight;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(TargetWidth());
    float h = static_cast<float>(TargetHeight());
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect::MinMax(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const {
    return std::max(1, static_cast<int>(pixelRect().width + 0.5f));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(pixelRect().height + 0.5f));
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const uint64_t stamp = t.ChangeStamp();
    if (stamp != viewStamp) {
        Matrix4 world = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
        // The game's axes look down +z; the eye space of the projection looks down -z.
        view = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(world);
        viewStamp = stamp;
    }
    return view;
}

Matrix4 Camera::projectionMatrix() const {
    const Projection now{orthographic, fieldOfView, orthographicSize, nearClipPlane, farClipPlane, aspect()};
    if (projectionMade && now == projectionMadeOf)
        return projection;
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        float h = orthographicSize;
        float w = h * now.aspect;
        projection = glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    } else {
        projection =
            glm::perspective(std::clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad, now.aspect, nearPlane, farPlane);
    }
    projectionMadeOf = now;
    projectionMade = true;
    return projection;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 eye = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * eye;
    float w = clip.w;
    if (std::abs(w) < 1e-12f) {
        w = 1e-12f;
    }
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -eye.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    // A point at eye depth v.z whose projection lands on the viewport point.
    float ndcX = v.x * 2.0f - 1.0f;
    float ndcY = v.y * 2.0f - 1.0f;
    Matrix4 invProj = glm::inverse(projectionMatrix());
    Vector4 nearEye = invProj * Vector4(ndcX, ndcY, -1.0f, 1.0f);
    nearEye /= nearEye.w;
    Vector3 eye;
    if (orthographic) {
        eye = Vector3(nearEye.x, nearEye.y, -v.z);
    } else {
        // Along the ray through the near point, scaled to the requested depth.
        float scale = nearEye.z != 0 ? -v.z / nearEye.z : 0;
        eye = Vector3(nearEye) * scale;
    }
    Matrix4 invView = glm::inverse(worldToCameraMatrix());
    return Vector3(invView * Vector4(eye, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Camera* Camera::main() {
    for (Camera* c : ComponentRegistry<Camera>::Items()) {
        if (c->gameObject().CompareTag("MainCamera") && c->isActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return ComponentRegistry<Camera>::Items();
}

}  // namespace engine

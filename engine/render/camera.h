#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ray.h"
#include "engine/core/rect.h"
#include "engine/render/skybox.h"
#include "engine/render/texture.h"

namespace engine {

class ImageEffect;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the scene: where it looks from, how it projects, what it clears to and which layers it draws.
// Screen points are in pixels from the lower-left corner of its target; a screen point's z is the distance in
// front of the camera in world units. The same numbers come out with or without a window.
class Camera : public Component {
  public:
    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // The sky colour too: a skybox clear fills with it.
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    // The sky a skybox clear draws behind everything; none: the background colour alone.
    std::shared_ptr<Skybox> skybox;
    uint32_t cullingMask = 0xffffffffu;  // bit n draws layer n
    float depth = 0;                     // cameras draw from low to high depth
    std::shared_ptr<RenderTexture> targetTexture;
    Rect rect{0, 0, 1, 1};  // the viewport, as fractions of the target

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;

    // World to eye space (looking down -z, as the projection expects); kept until the camera's transform changes.
    Matrix4 worldToCameraMatrix() const;
    // Kept until a value it is made of changes.
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // The image effects on this camera's object, in the order they were enabled.
    const std::vector<Ref<ImageEffect>>& imageEffects() const { return effects; }
    bool HasImageEffects() const;
    void AddImageEffect(ImageEffect& effect);
    void RemoveImageEffect(ImageEffect& effect);

    // The first enabled camera tagged "MainCamera", or none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

  private:
    int TargetWidth() const;
    int TargetHeight() const;

    std::vector<Ref<ImageEffect>> effects;

    // The matrices as last made: every label and arrow of the HUD projects through the same camera each frame.
    mutable Matrix4 view{1.0f};
    mutable uint64_t viewStamp = ~uint64_t{0};
    struct Projection {
        bool orthographic;
        float fieldOfView, orthographicSize, nearClipPlane, farClipPlane, aspect;
        bool operator==(const Projection&) const = default;
    };
    mutable Matrix4 projection{1.0f};
    mutable Projection projectionMadeOf{};
    mutable bool projectionMade = false;
};

}  // namespace engine

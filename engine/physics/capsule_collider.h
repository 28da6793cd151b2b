#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule along the local y axis: height metres end to end, caps included. The radius scales by the larger of
// the x and z scales, the height by the y scale.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    void ResizeShape(btCollisionShape& shape, const Vector3& scale) const override;
    Vector3 Dimensions() const override { return Vector3(radius, height, 0); }
};

}  // namespace engine

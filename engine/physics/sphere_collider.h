#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere of radius metres about center; it scales by the largest axis of its world scale.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    void ResizeShape(btCollisionShape& shape, const Vector3& scale) const override;
    Vector3 Dimensions() const override { return Vector3(radius, 0, 0); }
};

}  // namespace engine

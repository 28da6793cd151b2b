#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of size metres (before scaling) about center.
class BoxCollider final : public Collider {
public:
    Vector3 size{1};

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    void ResizeShape(btCollisionShape& shape, const Vector3& scale) const override;
    Vector3 Dimensions() const override { return size; }
};

}  // namespace engine

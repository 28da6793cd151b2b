#include "engine/physics/collider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/box_collider.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

std::vector<Collider*>& List() {
    static std::vector<Collider*> colliders;
    return colliders;
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    OnDisable();
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

GameObject* Collision::gameObject() const {
    Collider* c = collider.Get();
    return c ? &c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

const std::vector<Collider*>& Collider::Enabled() {
    return List();
}

void Collider::OnEnable() {
    if (std::find(List().begin(), List().end(), this) == List().end()) {
        List().push_back(this);
    }
}

void Collider::OnDisable() {
    auto& colliders = List();
    colliders.erase(std::remove(colliders.begin(), colliders.end(), this), colliders.end());
    if (world) {
        world->Remove(*this);
    }
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    const Vector3 half = glm::abs(size) * scale * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    // Bullet's sphere takes no non-uniform scale: the largest axis bounds the scaled shape.
    return std::make_unique<btSphereShape>(std::abs(radius) * std::max({scale.x, scale.y, scale.z}));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    const float r = std::abs(radius) * std::max(scale.x, scale.z);
    const float h = std::abs(height) * scale.y;
    return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
}

}  // namespace engine

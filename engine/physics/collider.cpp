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

uint64_t enabledVersion = 1;

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    OnDisable();
}

void Collider::ResolveBody() const {
    const uint64_t now = GameObject::HierarchyVersion();
    if (resolvedAt == now) {
        return;
    }
    resolvedBody = GetComponentInParent<Rigidbody>();
    resolvedOwnsBody = resolvedBody && &resolvedBody->gameObject() == &gameObject() && GetComponent<Collider>() == this;
    resolvedAt = now;
}

Rigidbody* Collider::attachedRigidbody() const {
    ResolveBody();
    return resolvedBody;
}

bool Collider::OwnsBody() const {
    ResolveBody();
    return resolvedOwnsBody;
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

uint64_t Collider::EnabledVersion() {
    return enabledVersion;
}

void Collider::OnEnable() {
    if (std::find(List().begin(), List().end(), this) == List().end()) {
        List().push_back(this);
        ++enabledVersion;
    }
}

void Collider::OnDisable() {
    auto& colliders = List();
    const auto gone = std::remove(colliders.begin(), colliders.end(), this);
    if (gone != colliders.end()) {
        colliders.erase(gone, colliders.end());
        ++enabledVersion;
    }
    if (world) {
        world->Remove(*this);
    }
}

// The resized shapes below set exactly what Bullet's constructors set for those sizes.

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    const Vector3 half = glm::abs(size) * scale * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

void BoxCollider::ResizeShape(btCollisionShape& shape, const Vector3& scale) const {
    auto& box = static_cast<btBoxShape&>(shape);
    const Vector3 h = glm::abs(size) * scale * 0.5f;
    const btVector3 half(h.x, h.y, h.z);
    // The default margin first, then the smaller one a small box gets.
    box.btConvexInternalShape::setMargin(CONVEX_DISTANCE_MARGIN);
    box.setImplicitShapeDimensions(half - btVector3(CONVEX_DISTANCE_MARGIN, CONVEX_DISTANCE_MARGIN,
                                                    CONVEX_DISTANCE_MARGIN));
    box.setSafeMargin(half);
}

namespace {
// Bullet's sphere takes no non-uniform scale: the largest axis bounds the scaled shape.
float SphereRadius(float radius, const Vector3& scale) {
    return std::abs(radius) * std::max({scale.x, scale.y, scale.z});
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    return std::make_unique<btSphereShape>(SphereRadius(radius, scale));
}

void SphereCollider::ResizeShape(btCollisionShape& shape, const Vector3& scale) const {
    static_cast<btSphereShape&>(shape).setUnscaledRadius(SphereRadius(radius, scale));
}

namespace {
struct CapsuleSize {
    float radius;
    float cylinder;  // the straight part between the caps
};
CapsuleSize CapsuleSizeAt(float radius, float height, const Vector3& scale) {
    const float r = std::abs(radius) * std::max(scale.x, scale.z);
    const float h = std::abs(height) * scale.y;
    return {r, std::max(h - 2 * r, 0.0f)};
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    const CapsuleSize s = CapsuleSizeAt(radius, height, scale);
    return std::make_unique<btCapsuleShape>(s.radius, s.cylinder);
}

void CapsuleCollider::ResizeShape(btCollisionShape& shape, const Vector3& scale) const {
    auto& capsule = static_cast<btCapsuleShape&>(shape);
    const CapsuleSize s = CapsuleSizeAt(radius, height, scale);
    // Along y: the radius is the whole margin.
    capsule.setImplicitShapeDimensions(btVector3(s.radius, 0.5f * s.cylinder, s.radius));
    capsule.btConvexInternalShape::setMargin(s.radius);
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btCollisionShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The shape an object takes in the physics world. It follows its transform's world scale and its object's layer;
// with a Rigidbody on the same object it moves with the body, otherwise it stands still unless its transform moves.
class Collider : public Component {
public:
    ~Collider() override;

    Vector3 center{0};  // in the object's local space, before scaling
    bool isTrigger = false;  // reports overlaps and pushes nothing

    // The body this collider moves with: the nearest on its object or above it, if any. Found again only after
    // components were added or removed or objects re-parented, not on every use.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The colliders enabled on active objects, in the order they were enabled.
    static const std::vector<Collider*>& Enabled();
    // Grows whenever a collider joins or leaves that list.
    static uint64_t EnabledVersion();

protected:
    Collider();
    // The shape at a world scale (every component non-zero and positive); never shared between colliders.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // Makes a shape this collider built into the one BuildShape would give at the new scale, in place, so the
    // body keeps its place in the world and its contacts.
    virtual void ResizeShape(btCollisionShape& shape, const Vector3& scale) const = 0;
    // The authored sizes, so that the world notices when they change.
    virtual Vector3 Dimensions() const = 0;

private:
    friend class PhysicsWorld;

    // What the Bullet body was built from; a difference means the body is built again.
    struct BuildKey {
        Vector3 scale{0};
        Vector3 center{0};
        Vector3 dimensions{0};
        int mode = 0;  // 0 static, 1 dynamic, 2 kinematic
        float mass = 0;
        bool trigger = false;
        bool rider = false;  // rides on a body it does not own
        int group = 0;
        int mask = 0;
        bool operator==(const BuildKey&) const = default;
        bool DiffersOnlyInScale(const BuildKey& other) const {
            BuildKey rescaled = other;
            rescaled.scale = scale;
            return !(scale == other.scale) && rescaled == *this;
        }
    };

    // Finds the body and whether this collider is the body's own (the first collider on the body's object).
    void ResolveBody() const;
    bool OwnsBody() const;

    mutable Rigidbody* resolvedBody = nullptr;
    mutable bool resolvedOwnsBody = false;
    mutable uint64_t resolvedAt = 0;  // the hierarchy version the two above were found at; 0: never

    PhysicsWorld* world = nullptr;  // the world holding the body, if any
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    BuildKey built;
    bool inBulletWorld = false;  // false while the scale is zero
    uint64_t syncedStamp = ~uint64_t{0};
    Vector3 scaledCenter{0};
    Vector3 preStepVelocity{0};
};

}  // namespace engine

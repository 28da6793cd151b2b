#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/loop/loop.h"
#include "engine/physics/collision.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
struct RaycastHit;

// The one 3D physics world: steps every enabled collider and body once per physics step and delivers the step's
// collision and trigger enters afterwards, never from inside Bullet.
class PhysicsWorld final : public FrameSystem {
public:
    static constexpr float kGravity = -9.81f;  // m/s² on y

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world made last and still alive; the one the colliders join and the queries ask.
    static PhysicsWorld* Current();

    void Simulate(float stepSeconds) override;
    void AfterSimulate() override;

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit* hit);

    // Brings moved, rescaled, re-layered and new colliders into the world without stepping it.
    void SyncTransforms();

private:
    friend class Collider;

    using PairKey = std::pair<uint64_t, uint64_t>;  // the two colliders' instance ids, lower first

    struct Enter {
        PairKey key;
        Ref<Collider> a;  // the collider with the lower id
        Ref<Collider> b;
        bool trigger = false;
        Vector3 relativeVelocity{0};  // b's velocity minus a's
        std::vector<ContactPoint> contactsForA;
    };

    void Sync(Collider& collider, float stepSeconds, bool dynamics);
    void Build(Collider& collider);
    void PlaceBody(Collider& collider);
    void TakeOut(Collider& collider);
    void Remove(Collider& collider);
    void CollectContacts();
    void Deliver(const Enter& enter);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PhysicsWorld* previous = nullptr;

    std::set<PairKey> touching;
    std::map<PairKey, Vector3> approachVelocity;  // per pair with contact points, at the step they first appeared
    std::vector<Enter> enters;
};

}  // namespace engine

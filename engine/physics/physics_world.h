#pragma once

#include <cstdint>
#include <memory>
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
struct btCollisionAlgorithmCreateFunc;

namespace engine {

class Collider;
class Component;
class GameObject;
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

    // Brings moved, rescaled, re-layered and new colliders into the world without stepping it. Only colliders whose
    // transform changed are looked at, and nothing when no transform, collider or hierarchy changed since; sizes,
    // centres and trigger flags changed on their own reach the world at the next step.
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
        size_t firstContact = 0;  // a's view of the contact points, in the contact list beside the enters
        size_t contactCount = 0;
    };

    // SyncTransforms for a query that sees only these layers: a moved collider it cannot meet (on none of them now
    // and in the world on none of them) waits for the next query that can meet it, or the next step.
    void SyncLayers(uint32_t layers);
    void Sync(Collider& collider, float stepSeconds, bool dynamics);
    void Build(Collider& collider);
    // Gives the body the shape of its new scale without taking it out of the world.
    void Resize(Collider& collider);
    void SetSweep(Collider& collider);
    void PlaceBody(Collider& collider);
    void TakeOut(Collider& collider);
    void Remove(Collider& collider);
    void CollectContacts();
    void Deliver(const Enter& enter);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    // Balls against boxes (characters and snowballs on the floor) in closed form rather than by the general convex
    // test, which spends most of a step on them; one each way round.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PhysicsWorld* previous = nullptr;

    // What the last SyncTransforms saw; unchanged, the next has nothing to do.
    struct SyncedState {
        uint64_t transforms = 0;
        uint64_t colliders = 0;
        uint64_t hierarchy = 0;
        bool operator==(const SyncedState&) const = default;
    };
    SyncedState CurrentState() const;
    SyncedState synced;
    // True while a step syncs: Bullet's step and second pass recompute every body's bounds themselves, so a placed
    // body need not update its own.
    bool boundsFollow = false;
    // What the last SyncLayers that left colliders out saw, and the layers it brought up to date.
    SyncedState syncedSome;
    uint32_t syncedSomeLayers = 0;

    struct Approach {
        PairKey key;
        Vector3 velocity;
    };
    // Sorted by key and kept from step to step, with their next values built beside them, so a step allocates
    // nothing once they have grown.
    std::vector<PairKey> touching;
    std::vector<PairKey> nowTouching;
    std::vector<Approach> approachVelocity;  // per pair with contact points, at the step they first appeared
    std::vector<Approach> nowApproaching;
    std::vector<Collider*> stepColliders;
    std::vector<Enter> enters;
    std::vector<ContactPoint> enterContacts;
    std::vector<Enter> delivering;
    std::vector<ContactPoint> deliveringContacts;
    // What a delivery tells each party, and who hears it; kept so that delivering allocates nothing.
    Collision collision;
    std::vector<Ref<Component>> receivers;
    std::vector<GameObject*> hearers;
};

}  // namespace engine

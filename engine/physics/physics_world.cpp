#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

PhysicsWorld* current = nullptr;

constexpr int kStatic = 0;
constexpr int kDynamic = 1;
constexpr int kKinematic = 2;
constexpr float kSmallestScale = 1e-6f;  // below this on any axis a collider takes no part
// Room the reused lists of a contact's delivery start with, so that the first crowded contact of a match costs
// no heap call: Bullet keeps up to 4 points a pair, and a character's objects carry a few dozen scripts.
constexpr size_t kDeliveredPointsRoom = 16;
constexpr size_t kReceiversRoom = 64;
constexpr size_t kHearersRoom = 4;

btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Bullet damps by (1 - d) to the power of the step; this d gives 1 / (1 + drag × step) per step.
float BulletDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) {
        return 0;
    }
    return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

// Stable, and with no buffer of its own: the lists are one step's pairs, a few dozen.
template <typename It, typename Less>
void InsertionSort(It first, It last, Less less) {
    for (It i = first; i != last; ++i) {
        for (It j = i; j != first && less(*j, *(j - 1)); --j) {
            std::iter_swap(j, j - 1);
        }
    }
}

bool Sized(const Vector3& scale) {
    return scale.x >= kSmallestScale && scale.y >= kSmallestScale && scale.z >= kSmallestScale;
}

// The body on the collider's own object, if any (not one it rides on).
Rigidbody* BodyOnItsObject(const Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb && &rb->gameObject() == &c.gameObject() ? rb : nullptr;
}

bool TakesPart(const Collider* c) {
    return c && IsAlive(c) && IsAlive(&c->gameObject()) && c->enabled() && c->gameObject().activeInHierarchy();
}

// The nearest hit that is not a trigger; the filter is Bullet's usual two-way group and mask test.
struct SolidRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
            return false;
        }
        return ClosestRayResultCallback::needsCollision(proxy);
    }
};

// Bullet's ray test meets a box through its iterative convex cast, which stops short of the surface and can take
// a ray that passes close by for a hit. A ray that only asks whether it meets anything, runs along one of the box's
// axes (as the ground probes run down onto the floor parts) and stays this far clear of the box, or crosses its face
// this far inside, gets Bullet's answer without the cast; any other ray is left to Bullet.
constexpr float kRayBand = 0.1f;        // metres
constexpr float kAlongAxis = 1e-4f;     // the largest share of the ray's length off the axis it runs along

enum class Verdict { Miss, Hit, Unsure };

// Where the segment from + t·d, t in [0, 1], runs inside the box of these half sizes about the origin.
bool InsideSpan(const btVector3& half, const btVector3& from, const btVector3& d, float& enter, float& exit,
                int& axis) {
    enter = -std::numeric_limits<float>::infinity();
    exit = std::numeric_limits<float>::infinity();
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (from[i] < -half[i] || from[i] > half[i]) {
                return false;
            }
            continue;
        }
        float near = (-half[i] - from[i]) / d[i];
        float far = (half[i] - from[i]) / d[i];
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            axis = i;
        }
        exit = std::min(exit, far);
    }
    return enter <= exit && exit >= 0 && enter <= 1;
}

Verdict BoxVerdict(const btVector3& half, const btVector3& from, const btVector3& to) {
    const btVector3 d = to - from;
    const int along = d.absolute().maxAxis();
    if (std::abs(d[(along + 1) % 3]) > kAlongAxis * std::abs(d[along]) ||
        std::abs(d[(along + 2) % 3]) > kAlongAxis * std::abs(d[along])) {
        return Verdict::Unsure;
    }
    const btVector3 band(kRayBand, kRayBand, kRayBand);
    float enter = 0;
    float exit = 0;
    int axis = -1;
    if (!InsideSpan(half + band, from, d, enter, exit, axis)) {
        return Verdict::Miss;
    }
    const btVector3 core = half - band;
    if (enter <= 0 || core.x() <= 0 || core.y() <= 0 || core.z() <= 0 ||
        !InsideSpan(core, from, d, enter, exit, axis)) {
        return Verdict::Unsure;  // starts near it or inside, passes near its edges or meets a thin box
    }
    return Verdict::Hit;
}

// Whether a ray meets any solid collider on the masked layers, for rays that ask nothing more; the filter is the
// one above.
struct AnyRayCallback final : btBroadphaseRayCallback {
    AnyRayCallback(const btVector3& from, const btVector3& to, int mask) : from(from), to(to), mask(mask) {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (hit || (proxy->m_collisionFilterGroup & mask) == 0 || (proxy->m_collisionFilterMask & kEveryGroup) == 0 ||
            (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
            return true;
        }
        const btCollisionShape& shape = *object->getCollisionShape();
        const btTransform& place = object->getWorldTransform();
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const Verdict verdict = BoxVerdict(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                                               place.invXform(from), place.invXform(to));
            if (verdict != Verdict::Unsure) {
                hit = verdict == Verdict::Hit;
                return true;
            }
        }
        btCollisionWorld::ClosestRayResultCallback bullet(from, to);
        btTransform start = btTransform::getIdentity();
        btTransform end = btTransform::getIdentity();
        start.setOrigin(from);
        end.setOrigin(to);
        btCollisionWorld::rayTestSingle(start, end, object, &shape, place, bullet);
        hit = bullet.hasHit();
        return true;
    }

    static constexpr int kEveryGroup = -1;  // the ray belongs to every layer
    btVector3 from;
    btVector3 to;
    int mask;
    bool hit = false;
};

}  // namespace

namespace {
std::unique_ptr<btDefaultCollisionConfiguration> MakeConfiguration() {
    BulletMemory::Install();  // before Bullet allocates anything
    return std::make_unique<btDefaultCollisionConfiguration>();
}

std::unique_ptr<btCollisionAlgorithmCreateFunc> SphereBoxAlgorithm(bool boxFirst) {
    auto create = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    create->m_swapped = boxFirst;
    return create;
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : configuration(MakeConfiguration()),
      sphereBox(SphereBoxAlgorithm(false)),
      boxSphere(SphereBoxAlgorithm(true)),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get())) {
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
    world->setGravity(btVector3(0, kGravity, 0));
    world->getDispatchInfo().m_deterministicOverlappingPairs = true;
    collision.contacts.reserve(kDeliveredPointsRoom);
    receivers.reserve(kReceiversRoom);
    hearers.reserve(kHearersRoom);
    previous = current;
    current = this;
}

PhysicsWorld::~PhysicsWorld() {
    const std::vector<Collider*> colliders = Collider::Enabled();
    for (Collider* c : colliders) {
        if (c->world == this) {
            Remove(*c);
        }
    }
    if (current == this) {
        current = previous;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    return current;
}

PhysicsWorld::SyncedState PhysicsWorld::CurrentState() const {
    return {Transform::LatestChangeStamp(), Collider::EnabledVersion(), GameObject::HierarchyVersion()};
}

void PhysicsWorld::SyncTransforms() {
    SyncLayers(Physics::kAllLayers);
}

void PhysicsWorld::SyncLayers(uint32_t layers) {
    const SyncedState now = CurrentState();
    if (now == synced || (now == syncedSome && (layers & ~syncedSomeLayers) == 0)) {
        return;
    }
    // A joined or left collider or a changed hierarchy can change any collider's body: all are looked at then.
    const bool all = now.colliders != synced.colliders || now.hierarchy != synced.hierarchy;
    bool leftOut = false;
    // Syncing calls no game code, so the list cannot change under the loop.
    for (Collider* c : Collider::Enabled()) {
        if (!all) {
            if (c->world == this && c->transform().ChangeStamp() == c->syncedStamp) {
                continue;
            }
            const uint32_t layer = 1u << std::clamp(c->gameObject().layer(), 0, 31);
            if (((layer | static_cast<uint32_t>(c->built.group)) & layers) == 0) {
                leftOut = true;
                continue;
            }
        }
        if (TakesPart(c)) {
            Sync(*c, 0, false);
        }
    }
    if (leftOut) {
        syncedSome = CurrentState();
        syncedSomeLayers = layers;
    } else {
        synced = CurrentState();
    }
}

void PhysicsWorld::Simulate(float stepSeconds) {
    // A copy, as callbacks may change the list; its order is the enable order, also the order bodies join the world.
    std::vector<Collider*>& colliders = stepColliders;
    colliders.assign(Collider::Enabled().begin(), Collider::Enabled().end());
    boundsFollow = true;
    for (Collider* c : colliders) {
        if (TakesPart(c)) {
            Sync(*c, stepSeconds, true);
        }
    }
    // One Bullet step of exactly the engine's step: Bullet keeps no leftover time.
    world->stepSimulation(stepSeconds, 1, stepSeconds);
    for (Collider* c : colliders) {
        if (!TakesPart(c) || c->world != this || !c->inBulletWorld || c->built.mode != kDynamic) {
            continue;
        }
        Rigidbody* rb = c->attachedRigidbody();
        const btTransform& xf = c->body->getWorldTransform();
        const Quaternion q = FromBullet(xf.getRotation());
        Transform& t = c->transform();
        t.SetPositionAndRotation(FromBullet(xf.getOrigin()) - q * c->scaledCenter, q);
        c->syncedStamp = t.ChangeStamp();
        if (rb) {
            rb->linearVelocity = FromBullet(c->body->getLinearVelocity());
            rb->spin = FromBullet(c->body->getAngularVelocity());
        }
    }
    for (Collider* c : colliders) {
        // Colliders riding on a body that just moved follow it before the contacts are found.
        if (TakesPart(c) && c->world == this && c->body && c->built.mode != kDynamic &&
            c->transform().ChangeStamp() != c->syncedStamp) {
            PlaceBody(*c);
        }
    }
    boundsFollow = false;
    // Bullet finds contacts before it moves the bodies; finding them again at the new positions makes the
    // enters land on the step the colliders meet rather than the one after.
    world->performDiscreteCollisionDetection();
    CollectContacts();
    synced = CurrentState();
}

void PhysicsWorld::Sync(Collider& c, float dt, bool dynamics) {
    Transform& t = c.transform();
    // The first collider on a body's own object is the body; any other collider on it or under it rides along
    // with the body's transform and pushes nothing of its own.
    Rigidbody* rb = c.attachedRigidbody();
    const bool ownsBody = c.OwnsBody();
    const int layer = std::clamp(c.gameObject().layer(), 0, 31);
    Collider::BuildKey key;
    key.scale = glm::abs(t.lossyScale());
    key.center = c.center;
    key.dimensions = c.Dimensions();
    key.mode = !rb ? kStatic : (ownsBody && !rb->isKinematic ? kDynamic : kKinematic);
    key.mass = key.mode == kDynamic ? std::max(rb->mass, 1e-6f) : 0;
    key.trigger = c.isTrigger;
    key.rider = rb && !ownsBody;
    key.group = static_cast<int>(1u << layer);
    key.mask = static_cast<int>(Physics::LayerCollisionMask(layer));

    if (c.world != this) {
        if (c.world) {
            c.world->Remove(c);
        }
        c.world = this;
        c.built = {};
        c.body.reset();
    }
    if (!c.body && !c.inBulletWorld && key == c.built && t.ChangeStamp() == c.syncedStamp) {
        // Left out for a zero scale and nothing changed since.
    } else if (c.body && c.inBulletWorld && key.DiffersOnlyInScale(c.built) && Sized(key.scale)) {
        c.built = key;
        Resize(c);
    } else if (!c.body || !(key == c.built)) {
        if (ownsBody && key.mode == kKinematic && c.built.mode != kKinematic) {
            // Going kinematic drops the velocities and any force waiting for the step.
            rb->linearVelocity = Vector3(0);
            rb->spin = Vector3(0);
            rb->pendingForce = Vector3(0);
        }
        c.built = key;
        Build(c);
    } else if (t.ChangeStamp() != c.syncedStamp) {
        PlaceBody(c);
    }
    c.preStepVelocity = rb && !rb->isKinematic ? rb->linearVelocity : Vector3(0);
    if (!c.inBulletWorld || !ownsBody || key.mode != kDynamic || !dynamics) {
        return;
    }
    btRigidBody& body = *c.body;
    body.setLinearVelocity(ToBullet(rb->linearVelocity));
    body.setAngularVelocity(ToBullet(rb->spin));
    const Vector3 g = rb->useGravity ? rb->gravity.value_or(Vector3(0, kGravity, 0)) : Vector3(0);
    body.setGravity(ToBullet(g));
    body.setDamping(BulletDamping(rb->drag, dt), BulletDamping(rb->angularDrag, dt));
    const uint32_t k = rb->constraints;
    namespace rc = RigidbodyConstraints;
    body.setLinearFactor(btVector3(k & rc::FreezePositionX ? 0 : 1, k & rc::FreezePositionY ? 0 : 1,
                                   k & rc::FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(k & rc::FreezeRotationX ? 0 : 1, k & rc::FreezeRotationY ? 0 : 1,
                                    k & rc::FreezeRotationZ ? 0 : 1));
    if (rb->pendingForce != Vector3(0)) {
        body.applyCentralForce(ToBullet(rb->pendingForce));
        rb->pendingForce = Vector3(0);
    }
    if (rb->wakeRequested) {
        body.activate(true);
        rb->wakeRequested = false;
    }
    c.preStepVelocity = rb->linearVelocity;
}

void PhysicsWorld::Build(Collider& c) {
    TakeOut(c);
    c.body.reset();
    c.shape.reset();
    const Collider::BuildKey& key = c.built;
    const Transform& t = c.transform();
    if (!Sized(key.scale)) {
        // Bullet turns a zero scale into NaNs: the collider sits out until it has a size again.
        c.syncedStamp = t.ChangeStamp();
        return;
    }
    c.scaledCenter = c.center * t.lossyScale();
    c.shape = c.BuildShape(key.scale);
    btVector3 inertia(0, 0, 0);
    if (key.mode == kDynamic) {
        c.shape->calculateLocalInertia(key.mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(key.mode == kDynamic ? key.mass : 0, nullptr, c.shape.get(),
                                                  inertia);
    c.body = std::make_unique<btRigidBody>(info);
    c.body->setUserPointer(&c);
    int flags = c.body->getCollisionFlags();
    if (key.trigger || key.rider) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (key.mode == kKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        c.body->setActivationState(DISABLE_DEACTIVATION);
    }
    c.body->setCollisionFlags(flags);
    if (key.mode == kDynamic) {
        // Per-body gravity: without the flag, joining the world would overwrite it with the world's.
        c.body->setFlags(c.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Never asleep: a sleeping body would not notice the floor under it going away, nor a moved trigger.
        c.body->setActivationState(DISABLE_DEACTIVATION);
        SetSweep(c);
    }
    PlaceBody(c);
    world->addRigidBody(c.body.get(), key.group, key.mask);
    c.inBulletWorld = true;
}

void PhysicsWorld::SetSweep(Collider& c) {
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // Fast small balls sweep; a swept radius a little below the radius (0 misbehaves).
        const Vector3& scale = c.built.scale;
        const float r = std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z});
        c.body->setCcdMotionThreshold(r);
        c.body->setCcdSweptSphereRadius(r * 0.9f);
    }
}

void PhysicsWorld::Resize(Collider& c) {
    const Collider::BuildKey& key = c.built;
    c.ResizeShape(*c.shape, key.scale);
    c.scaledCenter = c.center * c.transform().lossyScale();
    if (key.mode == kDynamic) {
        btVector3 inertia(0, 0, 0);
        c.shape->calculateLocalInertia(key.mass, inertia);
        c.body->setMassProps(key.mass, inertia);
        c.body->updateInertiaTensor();
        SetSweep(c);
    }
    // The body stays in the world with its contacts; its place and bounds follow the new size.
    PlaceBody(c);
}

void PhysicsWorld::PlaceBody(Collider& c) {
    Transform& t = c.transform();
    c.syncedStamp = t.ChangeStamp();
    if (!c.body) {
        return;
    }
    const Quaternion q = t.rotation();
    const btTransform xf(ToBullet(q), ToBullet(t.position() + q * c.scaledCenter));
    // A teleport: world and interpolation transforms and both velocities together, or the body snaps back.
    c.body->setWorldTransform(xf);
    c.body->setInterpolationWorldTransform(xf);
    if (c.built.mode == kDynamic) {
        if (Rigidbody* rb = c.attachedRigidbody()) {
            c.body->setLinearVelocity(ToBullet(rb->linearVelocity));
            c.body->setAngularVelocity(ToBullet(rb->spin));
            c.body->setInterpolationLinearVelocity(ToBullet(rb->linearVelocity));
            c.body->setInterpolationAngularVelocity(ToBullet(rb->spin));
        }
    }
    if (c.built.mode != kStatic) {
        c.body->activate(true);
    }
    if (c.inBulletWorld && !boundsFollow) {
        world->updateSingleAabb(c.body.get());
    }
}

void PhysicsWorld::TakeOut(Collider& c) {
    if (c.inBulletWorld && c.body) {
        world->removeRigidBody(c.body.get());
    }
    c.inBulletWorld = false;
}

void PhysicsWorld::Remove(Collider& c) {
    TakeOut(c);
    c.body.reset();
    c.shape.reset();
    c.built = {};
    c.world = nullptr;
    c.syncedStamp = ~uint64_t{0};
    // Its pairs end: a collider enabled again inside a trigger enters it again.
    const uint64_t id = c.InstanceId();
    std::erase_if(touching, [id](const PairKey& k) { return k.first == id || k.second == id; });
    std::erase_if(approachVelocity, [id](const Approach& a) { return a.key.first == id || a.key.second == id; });
}

void PhysicsWorld::CollectContacts() {
    nowTouching.clear();
    nowApproaching.clear();
    const size_t firstFresh = enters.size();
    const auto byKey = [](const auto& x, const auto& y) { return x.key < y.key; };
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) {
            continue;
        }
        auto* c0 = static_cast<Collider*>(m->getBody0()->getUserPointer());
        auto* c1 = static_cast<Collider*>(m->getBody1()->getUserPointer());
        if (!c0 || !c1 || (c0->built.mode == kStatic && c1->built.mode == kStatic)) {
            continue;
        }
        if (Rigidbody* shared = c0->attachedRigidbody(); shared && shared == c1->attachedRigidbody()) {
            continue;  // two colliders of one body
        }
        const bool swapped = c0->InstanceId() > c1->InstanceId();
        Collider* a = swapped ? c1 : c0;
        Collider* b = swapped ? c0 : c1;
        const PairKey key{a->InstanceId(), b->InstanceId()};
        // The velocities from before the solver parted them: those of the step the pair first came close.
        const auto approach = std::lower_bound(approachVelocity.begin(), approachVelocity.end(), Approach{key, {}},
                                               byKey);
        const Vector3 relative = approach != approachVelocity.end() && approach->key == key
                                     ? approach->velocity
                                     : b->preStepVelocity - a->preStepVelocity;
        nowApproaching.push_back({key, relative});

        bool overlapping = false;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            overlapping = overlapping || m->getContactPoint(j).getDistance() <= 0;
        }
        // A pair starts touching at a point of overlap and keeps touching while its manifold holds points, so
        // a body resting on another does not flicker in and out.
        const bool wasTouching = std::binary_search(touching.begin(), touching.end(), key);
        if (!overlapping && !wasTouching) {
            continue;
        }
        nowTouching.push_back(key);
        if (wasTouching) {
            continue;
        }
        Enter& enter = enters.emplace_back();
        enter.key = key;
        enter.a = a;
        enter.b = b;
        enter.trigger = a->isTrigger || b->isTrigger;
        enter.relativeVelocity = relative;
        enter.firstContact = enterContacts.size();
        enter.contactCount = static_cast<size_t>(m->getNumContacts());
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ContactPoint point;
            point.point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 normal = FromBullet(p.m_normalWorldOnB);
            point.normal = swapped ? -normal : normal;
            point.separation = p.getDistance();
            enterContacts.push_back(point);
        }
    }
    // Sorted by the id pair, the first manifold of a pair winning, so enters go out in a stable order.
    std::sort(nowTouching.begin(), nowTouching.end());
    nowTouching.erase(std::unique(nowTouching.begin(), nowTouching.end()), nowTouching.end());
    InsertionSort(nowApproaching.begin(), nowApproaching.end(), byKey);
    const auto sameKey = [](const auto& x, const auto& y) { return x.key == y.key; };
    nowApproaching.erase(std::unique(nowApproaching.begin(), nowApproaching.end(), sameKey), nowApproaching.end());
    const auto fresh = enters.begin() + static_cast<std::ptrdiff_t>(firstFresh);
    InsertionSort(fresh, enters.end(), byKey);
    enters.erase(std::unique(fresh, enters.end(), sameKey), enters.end());
    touching.swap(nowTouching);
    approachVelocity.swap(nowApproaching);
}

void PhysicsWorld::AfterSimulate() {
    // Swapped out, so enters found by a step a callback might cause go to the next delivery.
    delivering.swap(enters);
    deliveringContacts.swap(enterContacts);
    for (const Enter& e : delivering) {
        Deliver(e);
    }
    delivering.clear();
    deliveringContacts.clear();
}

void PhysicsWorld::Deliver(const Enter& e) {
    auto bothTakePart = [&e] { return TakesPart(e.a.Get()) && TakesPart(e.b.Get()); };
    if (!bothTakePart()) {
        return;
    }
    for (int side = 0; side < 2; ++side) {
        Collider& self = side == 0 ? *e.a : *e.b;
        Collider& other = side == 0 ? *e.b : *e.a;
        collision.collider = nullptr;
        collision.rigidbody = nullptr;
        collision.relativeVelocity = Vector3(0);
        collision.contacts.clear();
        if (!e.trigger) {
            collision.collider = &other;
            collision.rigidbody = BodyOnItsObject(other);
            collision.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
            const auto first = deliveringContacts.begin() + static_cast<std::ptrdiff_t>(e.firstContact);
            collision.contacts.assign(first, first + static_cast<std::ptrdiff_t>(e.contactCount));
            if (side == 1) {
                for (ContactPoint& p : collision.contacts) {
                    p.normal = -p.normal;
                }
            }
        }
        // Every script on the collider's object hears it, enabled or not, and then those on the object of the
        // body it rides on, as in the engine the game was written for.
        receivers.clear();
        hearers.clear();
        hearers.push_back(&self.gameObject());
        if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) {
            hearers.push_back(&rb->gameObject());
        }
        for (GameObject* hearer : hearers) {
            for (const auto& component : hearer->Components()) {
                if (component->IsBehaviour()) {
                    receivers.emplace_back(component.get());
                }
            }
        }
        bool stopped = false;
        for (const Ref<Component>& receiver : receivers) {
            if (!bothTakePart()) {
                stopped = true;  // destroyed or deactivated by a callback: no further calls about it
                break;
            }
            Component* target = receiver.Get();
            if (!target || target->IsDestroying()) {
                continue;
            }
            if (e.trigger) {
                target->OnTriggerEnter(other);
            } else {
                target->OnCollisionEnter(collision);
            }
        }
        if (stopped) {
            break;
        }
    }
    receivers.clear();
    collision.collider = nullptr;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit) {
    const Vector3 dir = math::Normalized(direction);
    if (dir == Vector3(0) || !(maxDistance > 0)) {
        return false;
    }
    SyncLayers(layerMask);
    const float length = std::min(maxDistance, 1e6f);  // metres; Bullet's ray needs a finite end
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + dir * length);
    if (!hit) {
        AnyRayCallback any(from, to, static_cast<int>(layerMask));
        broadphase->rayTest(from, to, any);
        return any.hit;
    }
    SolidRayCallback callback(from, to);
    // "These layers" semantics under a two-way filter: the ray belongs to every layer and sees the masked ones.
    callback.m_collisionFilterGroup = -1;
    callback.m_collisionFilterMask = static_cast<int>(layerMask);
    world->rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return false;
    }
    if (hit) {
        auto* c = static_cast<Collider*>(callback.m_collisionObject->getUserPointer());
        hit->point = FromBullet(callback.m_hitPointWorld);
        hit->normal = FromBullet(callback.m_hitNormalWorld.normalized());
        hit->distance = callback.m_closestHitFraction * length;
        hit->collider = c;
        hit->rigidbody = c ? BodyOnItsObject(*c) : nullptr;
    }
    return true;
}

}  // namespace engine

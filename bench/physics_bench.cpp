// The cost of physics steps: 22 balls pushing each other in a scrum on a box floor, and a match's physics side by
// side with the same scene driven straight through Bullet, to show what the engine's layer costs on top.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/loop/loop.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/time/time.h"

namespace {

constexpr int kBalls = 22;

void ScrumStep(benchmark::State& state) {
    engine::Scene scene;
    engine::Loop loop(scene);
    engine::PhysicsWorld physics;
    loop.AddSystem(physics);
    engine::GameObject& floor = engine::GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().size = {30, 1, 30};
    std::vector<engine::Rigidbody*> balls;
    for (int i = 0; i < kBalls; ++i) {
        engine::GameObject& o = engine::GameObject::Create("Ball");
        const float column = static_cast<float>(i % 5);
        const float row = static_cast<float>(i / 5);
        o.transform().SetPosition({column * 1.05f - 2, 0.5f, row * 1.05f - 2});
        o.AddComponent<engine::SphereCollider>();
        engine::Rigidbody& rb = o.AddComponent<engine::Rigidbody>();
        rb.constraints = engine::RigidbodyConstraints::FreezeRotation;
        balls.push_back(&rb);
    }
    loop.RunFrames(50, engine::Time::kFixedDeltaTime);  // settle into contact
    for (auto _ : state) {
        // Every ball shoves towards the middle each step, as players in a scrum do.
        for (engine::Rigidbody* rb : balls) {
            const engine::Vector3 p = rb->position();
            rb->AddForce({-p.x * 20, 0, -p.z * 20});
        }
        loop.Frame(engine::Time::kFixedDeltaTime);
    }
    benchmark::DoNotOptimize(balls.front()->position());
}
BENCHMARK(ScrumStep)->Unit(benchmark::kMicrosecond);

// A match's physics, as the game's prefabs make it: a floor of box parts, a dead-area trigger below, ten characters
// (a ball body with a push-reach trigger riding on it, on a layer that meets only itself) each pushing a snowball
// held ahead of it that grows, and the ground rays of the characters and bots. The characters walk a circle, as the
// debug steering does, and meet where their balls and reaches cross.
constexpr int kCharacters = 10;
constexpr int kPartsPerSide = 4;
constexpr float kPartSize = 4.0f;  // metres, with a gap of 0.08 between parts
constexpr float kPartThickness = 2.0f;
constexpr float kBodyRadius = 0.5f;
constexpr float kReachRadius = 0.6f;
constexpr float kBodyMass = 10.0f;
constexpr float kBodyDrag = 1.0f;
constexpr float kBallRadius = 0.5f;
constexpr float kBallMass = 0.05f;
constexpr float kHoldAhead = 1.0f;
constexpr float kBallGrowthPerStep = 1.004f;  // the ball's scale, back to 1 at 2
constexpr float kCircle = 4.5f;               // metres from the middle the characters circle at
constexpr float kWalk = 30.0f;                // newtons along the circle: 3 m/s against the drag
constexpr float kHold = 20.0f;                // newtons back to the circle, per metre off it
constexpr int kRaysPerStep = 18;
constexpr int kFieldLayer = 8;
constexpr int kReachLayer = 12;
constexpr float kStep = engine::Time::kFixedDeltaTime;

engine::Vector3 StartOf(int i) {
    const float angle = static_cast<float>(i) * 6.2831853f / kCharacters;
    return {std::cos(angle) * kCircle, 0.05f, std::sin(angle) * kCircle};
}

// The force that keeps a character walking the circle (newtons).
engine::Vector3 Steering(const engine::Vector3& p) {
    const engine::Vector3 flat(p.x, 0, p.z);
    const float out = glm::length(flat);
    if (out < 1e-3f) {
        return {kWalk, 0, 0};
    }
    const engine::Vector3 radial = flat / out;
    const engine::Vector3 along(-radial.z, 0, radial.x);
    return along * kWalk - radial * ((out - kCircle) * kHold);
}

engine::Vector3 RayOrigin(int ray, const std::vector<engine::Vector3>& characters) {
    // One ground ray per character, the rest from points a bot considers walking to.
    const engine::Vector3 c = characters[static_cast<size_t>(ray % kCharacters)];
    return ray < kCharacters ? c + engine::Vector3(0, 0.2f, 0) : c + engine::Vector3(1.5f, 0.5f, -1.0f);
}

// The scene through the engine: components on objects, the world stepped as the loop steps it.
struct EngineMatch {
    engine::Scene scene;
    engine::Loop loop{scene};
    engine::PhysicsWorld physics;
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::Rigidbody*> balls;
    std::vector<engine::Vector3> positions;
    float ballScale = 1;
    int hits = 0;

    EngineMatch() {
        engine::Physics::ResetForTests();
        for (int layer = 0; layer < 32; ++layer) {
            engine::Physics::IgnoreLayerCollision(kReachLayer, layer, layer != kReachLayer);
        }
        auto& parts = engine::GameObject::Create("BreakableParts");
        for (int x = 0; x < kPartsPerSide; ++x) {
            for (int z = 0; z < kPartsPerSide; ++z) {
                auto& part = engine::GameObject::Create("Part", &parts.transform());
                part.SetLayer(kFieldLayer);
                const float half = kPartSize * kPartsPerSide * 0.5f;
                part.transform().SetLocalPosition({x * kPartSize - half + kPartSize * 0.5f, -kPartThickness * 0.5f,
                                                   z * kPartSize - half + kPartSize * 0.5f});
                part.AddComponent<engine::BoxCollider>().size = {kPartSize - 0.08f, kPartThickness, kPartSize - 0.08f};
            }
        }
        auto& dead = engine::GameObject::Create("DeadArea");
        dead.transform().SetPosition({0, -9, 0});
        auto& deadTrigger = dead.AddComponent<engine::BoxCollider>();
        deadTrigger.size = {400, 6, 400};
        deadTrigger.isTrigger = true;
        for (int i = 0; i < kCharacters; ++i) {
            auto& body = engine::GameObject::Create("Character");
            body.transform().SetPosition(StartOf(i));
            auto& rb = body.AddComponent<engine::Rigidbody>();
            rb.mass = kBodyMass;
            rb.drag = kBodyDrag;
            rb.constraints = engine::RigidbodyConstraints::FreezeRotation;
            auto& collider = body.AddComponent<engine::SphereCollider>();
            collider.radius = kBodyRadius;
            collider.center = {0, kBodyRadius, 0};
            auto& reach = engine::GameObject::Create("PushReach", &body.transform());
            reach.SetLayer(kReachLayer);
            auto& reachCollider = reach.AddComponent<engine::SphereCollider>();
            reachCollider.radius = kReachRadius;
            reachCollider.center = {0, kBodyRadius, 0};
            reachCollider.isTrigger = true;
            bodies.push_back(&rb);

            auto& ball = engine::GameObject::Create("SnowBall");
            ball.transform().SetPosition(StartOf(i) + engine::Vector3(0, kBallRadius + 2, 0));
            auto& ballBody = ball.AddComponent<engine::Rigidbody>();
            ballBody.mass = kBallMass;
            ballBody.useGravity = false;
            ball.AddComponent<engine::SphereCollider>().radius = kBallRadius;
            balls.push_back(&ballBody);
        }
        positions.resize(kCharacters);
    }

    void Step() {
        // Update: the rays, then the balls held ahead of their characters, growing as they roll.
        for (int i = 0; i < kCharacters; ++i) {
            positions[static_cast<size_t>(i)] = bodies[static_cast<size_t>(i)]->position();
        }
        for (int r = 0; r < kRaysPerStep; ++r) {
            hits += engine::Physics::Raycast(RayOrigin(r, positions), {0, -1, 0}, 3, 1u << kFieldLayer);
        }
        ballScale = ballScale * kBallGrowthPerStep > 2 ? 1 : ballScale * kBallGrowthPerStep;
        for (int i = 0; i < kCharacters; ++i) {
            const engine::Vector3 p = positions[static_cast<size_t>(i)];
            const engine::Vector3 ahead = glm::normalize(Steering(p) + engine::Vector3(1e-4f));
            balls[static_cast<size_t>(i)]->MovePosition(p + ahead * kHoldAhead +
                                                        engine::Vector3(0, kBallRadius * ballScale, 0));
            balls[static_cast<size_t>(i)]->transform().SetLocalScale(engine::Vector3(ballScale));
            // FixedUpdate: each character walks on.
            bodies[static_cast<size_t>(i)]->AddForce(Steering(p));
        }
        physics.Simulate(kStep);
        physics.AfterSimulate();
    }
};

// The same scene straight through Bullet, with the same choice of collision algorithms as the engine: what any
// program driving Bullet for this match must do at least.
struct RawMatch {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> owned;
    std::vector<btRigidBody*> bodies;
    std::vector<btRigidBody*> reaches;
    std::vector<btRigidBody*> balls;
    std::vector<btSphereShape*> ballShapes;
    std::vector<engine::Vector3> positions;
    float ballScale = 1;
    int hits = 0;
    int touching = 0;

    static constexpr int kAll = -1;

    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at, int group, int mask,
                     int flags) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setCollisionFlags(body->getCollisionFlags() | flags);
        if (mass > 0 || (flags & btCollisionObject::CF_KINEMATIC_OBJECT)) {
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        if (mass > 0) {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        world.addRigidBody(body.get(), group, mask);
        shapes.push_back(std::move(shape));
        owned.push_back(std::move(body));
        return owned.back().get();
    }

    RawMatch() {
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        world.setGravity(btVector3(0, engine::PhysicsWorld::kGravity, 0));
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        const int solidMask = kAll & ~(1 << kReachLayer);
        const float half = kPartSize * kPartsPerSide * 0.5f;
        for (int x = 0; x < kPartsPerSide; ++x) {
            for (int z = 0; z < kPartsPerSide; ++z) {
                const float w = (kPartSize - 0.08f) * 0.5f;
                Add(std::make_unique<btBoxShape>(btVector3(w, kPartThickness * 0.5f, w)), 0,
                    btVector3(x * kPartSize - half + kPartSize * 0.5f, -kPartThickness * 0.5f,
                              z * kPartSize - half + kPartSize * 0.5f),
                    1 << kFieldLayer, solidMask, 0);
            }
        }
        Add(std::make_unique<btBoxShape>(btVector3(200, 3, 200)), 0, btVector3(0, -9, 0), 1, solidMask,
            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        const float damping = 1.0f - std::pow(1.0f + kStep * kBodyDrag, -1.0f / kStep);
        const float angularDamping = 1.0f - std::pow(1.0f + kStep * 0.05f, -1.0f / kStep);
        for (int i = 0; i < kCharacters; ++i) {
            const engine::Vector3 s = StartOf(i);
            btRigidBody* body = Add(std::make_unique<btSphereShape>(kBodyRadius), kBodyMass,
                                    btVector3(s.x, s.y + kBodyRadius, s.z), 1, solidMask, 0);
            body->setGravity(btVector3(0, engine::PhysicsWorld::kGravity, 0));
            body->setDamping(damping, angularDamping);
            body->setAngularFactor(0);
            body->setCcdMotionThreshold(kBodyRadius);
            body->setCcdSweptSphereRadius(kBodyRadius * 0.9f);
            bodies.push_back(body);
            reaches.push_back(Add(std::make_unique<btSphereShape>(kReachRadius), 0,
                                  btVector3(s.x, s.y + kBodyRadius, s.z), 1 << kReachLayer, 1 << kReachLayer,
                                  btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE));
            const engine::Vector3 b = s + engine::Vector3(0, kBallRadius + 2, 0);
            auto shape = std::make_unique<btSphereShape>(kBallRadius);
            ballShapes.push_back(shape.get());
            btRigidBody* ball = Add(std::move(shape), kBallMass, btVector3(b.x, b.y, b.z), 1, solidMask, 0);
            ball->setGravity(btVector3(0, 0, 0));
            ball->setDamping(0, angularDamping);
            ball->setCcdMotionThreshold(kBallRadius);
            ball->setCcdSweptSphereRadius(kBallRadius * 0.9f);
            balls.push_back(ball);
        }
        positions.resize(kCharacters);
    }

    void Step() {
        for (int i = 0; i < kCharacters; ++i) {
            const btVector3& o = bodies[static_cast<size_t>(i)]->getWorldTransform().getOrigin();
            positions[static_cast<size_t>(i)] = {o.x(), o.y() - kBodyRadius, o.z()};
        }
        for (int r = 0; r < kRaysPerStep; ++r) {
            const engine::Vector3 from = RayOrigin(r, positions);
            const btVector3 a(from.x, from.y, from.z);
            const btVector3 b = a - btVector3(0, 3, 0);
            btCollisionWorld::ClosestRayResultCallback ray(a, b);
            ray.m_collisionFilterGroup = kAll;
            ray.m_collisionFilterMask = 1 << kFieldLayer;
            world.rayTest(a, b, ray);
            hits += ray.hasHit();
        }
        ballScale = ballScale * kBallGrowthPerStep > 2 ? 1 : ballScale * kBallGrowthPerStep;
        for (int i = 0; i < kCharacters; ++i) {
            const engine::Vector3 p = positions[static_cast<size_t>(i)];
            const engine::Vector3 ahead = glm::normalize(Steering(p) + engine::Vector3(1e-4f));
            const engine::Vector3 at = p + ahead * kHoldAhead + engine::Vector3(0, kBallRadius * ballScale, 0);
            btRigidBody* ball = balls[static_cast<size_t>(i)];
            ballShapes[static_cast<size_t>(i)]->setUnscaledRadius(kBallRadius * ballScale);
            btVector3 inertia;
            ballShapes[static_cast<size_t>(i)]->calculateLocalInertia(kBallMass, inertia);
            ball->setMassProps(kBallMass, inertia);
            ball->updateInertiaTensor();
            const btTransform xf(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
            ball->setWorldTransform(xf);
            ball->setInterpolationWorldTransform(xf);
            world.updateSingleAabb(ball);
            const engine::Vector3 f = Steering(p);
            bodies[static_cast<size_t>(i)]->applyCentralForce(btVector3(f.x, f.y, f.z));
        }
        world.stepSimulation(kStep, 1, kStep);
        // The reaches ride on their bodies; contacts are found again where the bodies now are.
        for (int i = 0; i < kCharacters; ++i) {
            btTransform xf = bodies[static_cast<size_t>(i)]->getWorldTransform();
            reaches[static_cast<size_t>(i)]->setWorldTransform(xf);
            reaches[static_cast<size_t>(i)]->setInterpolationWorldTransform(xf);
            world.updateSingleAabb(reaches[static_cast<size_t>(i)]);
        }
        world.performDiscreteCollisionDetection();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int j = 0; j < manifold->getNumContacts(); ++j) {
                if (manifold->getContactPoint(j).getDistance() <= 0) {
                    ++touching;
                    break;
                }
            }
        }
    }
};

// CPU time of this thread: other work on the machine does not count against either side.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The two side by side, one step of each in turn, so that both see the same machine: "ratio" is the engine's
// CPU time per step over Bullet's (goal: at most 1.3).
void MatchStepEngineBesideRawBullet(benchmark::State& state) {
    EngineMatch engineMatch;
    RawMatch raw;
    double engineTime = 0;
    double rawTime = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        engineMatch.Step();
        const double middle = ThreadSeconds();
        raw.Step();
        const double end = ThreadSeconds();
        engineTime += middle - start;
        rawTime += end - middle;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineTime * 1e6 / steps;
    state.counters["bullet_us"] = rawTime * 1e6 / steps;
    state.counters["ratio"] = rawTime > 0 ? engineTime / rawTime : 0;
    benchmark::DoNotOptimize(engineMatch.hits + raw.hits + raw.touching);
}
BENCHMARK(MatchStepEngineBesideRawBullet)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();

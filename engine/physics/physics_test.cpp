#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/loop/loop.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/time/time.h"

namespace engine {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;

int StepNumber() { return static_cast<int>(std::lround(Time::FixedTime() / kStep)); }

// Writes "<kind> <own name> <other name> @<step>" for every enter it hears.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::vector<Collision>* collisions = nullptr;
    bool destroyOwnObject = false;
    bool deactivateOwnObject = false;

    void OnCollisionEnter(const Collision& c) override {
        log->push_back("collision " + gameObject().name() + " " + c.collider->gameObject().name() + " @" +
                       std::to_string(StepNumber()));
        if (collisions) {
            collisions->push_back(c);
        }
        if (destroyOwnObject) {
            Destroy(&gameObject());
        }
        if (deactivateOwnObject) {
            gameObject().SetActive(false);
        }
    }
    void OnTriggerEnter(Collider& other) override {
        log->push_back("trigger " + gameObject().name() + " " + other.gameObject().name() + " @" +
                       std::to_string(StepNumber()));
        if (destroyOwnObject) {
            Destroy(&gameObject());
        }
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        Physics::ResetForTests();
        loop.AddSystem(physics);
    }
    ~PhysicsTest() override { Physics::ResetForTests(); }

    GameObject& Floor(float topY = 0.5f, int layer = 0) {
        GameObject& o = GameObject::Create("Floor");
        o.transform().SetPosition({0, topY - 0.5f, 0});
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>().size = {20, 1, 20};
        Listen(o);
        return o;
    }
    Rigidbody& Ball(const std::string& name, Vector3 at, float radius = 0.5f) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>().radius = radius;
        Listen(o);
        return o.AddComponent<Rigidbody>();
    }
    Recorder& Listen(GameObject& o) {
        Recorder& r = o.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }
    // One frame per physics step, so each frame runs exactly one.
    void Steps(int n) { loop.RunFrames(n, kStep); }

    Scene scene;
    Loop loop{scene};
    PhysicsWorld physics;
    std::vector<std::string> log;
};

TEST_F(PhysicsTest, ASphereFallsOntoABoxFloorAndBothHearTheCollisionOnceAtTheLandingStep) {
    std::vector<Collision> collisions;
    Floor();
    Rigidbody& ball = Ball("Ball", {0, 3, 0});
    ball.GetComponent<Recorder>()->collisions = &collisions;
    int firstStepAtFloor = -1;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        if (firstStepAtFloor < 0 && ball.position().y <= 1.0f + 0.01f) {
            firstStepAtFloor = StepNumber();
        }
        if (StepNumber() == 20) {
            EXPECT_TRUE(log.empty()) << "still in the air";
        }
    }
    // Free fall of 2 m to the floor at 9.81 m/s² takes about 32 steps of 0.02 s.
    EXPECT_NEAR(firstStepAtFloor, 32, 1);
    EXPECT_NEAR(ball.position().y, 1.0f, 0.02f);
    EXPECT_NEAR(ball.velocity().y, 0, 0.05f);
    ASSERT_EQ(log.size(), 2u);
    // Enters go to the lower id first: the floor was made first.
    EXPECT_EQ(log[0].substr(0, log[0].find(" @")), "collision Floor Ball");
    EXPECT_EQ(log[1].substr(0, log[1].find(" @")), "collision Ball Floor");
    const int enterStep = std::stoi(log[1].substr(log[1].find('@') + 1));
    EXPECT_GE(enterStep, firstStepAtFloor);
    EXPECT_LE(enterStep, firstStepAtFloor);

    ASSERT_EQ(collisions.size(), 1u);
    const Collision& c = collisions[0];
    EXPECT_EQ(c.gameObject()->name(), "Floor");
    EXPECT_EQ(c.rigidbody, nullptr);
    // The floor's velocity minus the ball's at impact: about sqrt(2 g h) = 6.3 m/s upwards.
    EXPECT_NEAR(c.relativeVelocity.y, 6.2f, 0.4f);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(c.contacts[0].point.y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ABallRestingLongOnAFloorFallsWhenTheFloorGoes) {
    GameObject& floor = Floor();
    Rigidbody& ball = Ball("Ball", {0, 1, 0});
    Steps(250);  // 5 s at rest, longer than a body takes to fall asleep
    ASSERT_NEAR(ball.position().y, 1.0f, 0.02f);
    floor.SetActive(false);
    Steps(25);
    EXPECT_LT(ball.position().y, 0);
}

TEST_F(PhysicsTest, ABallRollingIntoAThickTriggerEntersItOnceWithoutBeingPushed) {
    GameObject& zone = GameObject::Create("Zone");
    auto& box = zone.AddComponent<BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    Listen(zone);
    Rigidbody& ball = Ball("Ball", {-3.05f, 0, 0});
    ball.useGravity = false;
    ball.SetVelocity({5, 0, 0});
    // The ball's surface reaches the trigger's face at x = -1: 1.55 m at 0.1 m per step, so within step 16.
    Steps(15);
    EXPECT_TRUE(log.empty());
    Steps(30);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "trigger Zone Ball @16");
    EXPECT_EQ(log[1], "trigger Ball Zone @16");
    EXPECT_NEAR(ball.velocity().x, 5, 1e-4f);
}

TEST_F(PhysicsTest, TeleportedKinematicAndReactivatedBodiesEnterATriggerTheyAppearIn) {
    GameObject& zone = GameObject::Create("Zone");
    auto& box = zone.AddComponent<BoxCollider>();
    box.size = {4, 4, 4};
    box.isTrigger = true;
    Rigidbody& jumper = Ball("Jumper", {20, 0, 0});
    jumper.useGravity = false;
    Rigidbody& mover = Ball("Mover", {-20, 0, 0});
    mover.isKinematic = true;
    Steps(5);
    EXPECT_TRUE(log.empty());
    jumper.transform().SetPosition({0, 0, 0});
    mover.transform().SetPosition({0, 0, 1.5f});
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger Jumper Zone @6", "trigger Mover Zone @6"}));
    Steps(5);
    EXPECT_EQ(log.size(), 2u) << "staying inside enters nothing";
    log.clear();
    jumper.gameObject().SetActive(false);
    Steps(1);
    jumper.gameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger Jumper Zone @13"}));
}

TEST_F(PhysicsTest, TriggersRidingOnABodyMoveWithItAndReportWhatTheyMeetButNotTheirOwnBody) {
    Rigidbody& body = Ball("Body", {0, 0, 0});
    body.useGravity = false;
    body.SetVelocity({5, 0, 0});
    auto& own = body.gameObject().AddComponent<SphereCollider>();  // a second collider on the body's object
    own.radius = 1.5f;
    own.isTrigger = true;
    GameObject& sensor = GameObject::Create("Sensor", &body.transform());
    sensor.transform().SetLocalPosition({0, 0, 0});
    auto& reach = sensor.AddComponent<SphereCollider>();
    reach.radius = 3;
    reach.isTrigger = true;
    Listen(sensor);
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({4.95f, 0, 0});
    wall.AddComponent<BoxCollider>().size = {1, 10, 10};
    Listen(wall);
    // The wall's face is at x = 4.45 and the body moves 0.1 m a step, undisturbed by what rides on it: the
    // sensor (3 m) meets the wall within step 15, the own trigger (1.5 m) within step 30.
    Steps(14);
    EXPECT_TRUE(log.empty());
    Steps(1);
    // The body's object hears what its child sensor meets, after the sensor itself.
    EXPECT_EQ(log, (std::vector<std::string>{"trigger Sensor Wall @15", "trigger Body Wall @15",
                                             "trigger Wall Sensor @15"}));
    Steps(14);
    EXPECT_EQ(log.size(), 3u);
    Steps(1);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[3], "trigger Body Wall @30");  // the own trigger was made before the wall
    EXPECT_EQ(log[4], "trigger Wall Body @30");
    EXPECT_NEAR(body.position().x, 30 * 5 * kStep, 1e-3f);
    EXPECT_NEAR(sensor.transform().position().x, body.position().x, 1e-5f);
}

TEST_F(PhysicsTest, LayersTheMatrixIgnoresPassThroughEachOtherEvenAfterALayerChange) {
    constexpr int kGhost = 8;
    constexpr int kGround = 9;
    Physics::IgnoreLayerCollision(kGhost, kGround);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGround, kGhost));
    Floor(0.5f, kGround);
    Rigidbody& ghost = Ball("Ghost", {-2, 2, 0});
    ghost.gameObject().SetLayer(kGhost);
    Rigidbody& solid = Ball("Solid", {2, 2, 0});
    Rigidbody& late = Ball("Late", {0, 2, 0});
    Steps(5);
    late.gameObject().SetLayer(kGhost);  // changed while in the world
    Steps(100);
    EXPECT_LT(ghost.position().y, -5);
    EXPECT_LT(late.position().y, -5);
    EXPECT_NEAR(solid.position().y, 1.0f, 0.02f);
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("Ghost"), std::string::npos) << line;
        EXPECT_EQ(line.find("Late"), std::string::npos) << line;
    }
}

TEST_F(PhysicsTest, GoingKinematicDropsTheVelocityAndGoingBackLetsTheBodyFall) {
    Rigidbody& body = Ball("Body", {0, 50, 0});
    Steps(10);
    ASSERT_LT(body.velocity().y, -1.5f);
    body.isKinematic = true;
    Steps(1);
    const float heldAt = body.position().y;
    EXPECT_EQ(body.velocity(), Vector3(0));
    Steps(10);
    EXPECT_FLOAT_EQ(body.position().y, heldAt);
    body.isKinematic = false;
    Steps(10);
    EXPECT_NEAR(body.velocity().y, PhysicsWorld::kGravity * 10 * kStep, 1e-3f);
    EXPECT_LT(body.position().y, heldAt);
}

TEST_F(PhysicsTest, ForcesChangeTheVelocityByTheirModeWithinOneStep) {
    struct Case {
        ForceMode mode;
        float expectedVelocityX;  // after one step, for 3 units on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, 3.0f / 2 * kStep},
        {ForceMode::Acceleration, 3.0f * kStep},
        {ForceMode::Impulse, 3.0f / 2},
        {ForceMode::VelocityChange, 3.0f},
    };
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Rigidbody& b = Ball("Body" + std::to_string(i), {0, 0, 10.0f * static_cast<float>(i)});
        b.useGravity = false;
        b.mass = 2;
        b.AddForce({3, 0, 0}, cases[i].mode);
        bodies.push_back(&b);
    }
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedVelocityX, 1e-5f) << "case " << i;
    }
    Steps(5);  // a force lasts one step
    EXPECT_NEAR(bodies[1]->velocity().x, 3.0f * kStep, 1e-5f);
}

TEST_F(PhysicsTest, DragShrinksTheVelocityByOneOverOnePlusDragTimesTheStep) {
    Rigidbody& body = Ball("Body", {0, 0, 0});
    body.useGravity = false;
    body.drag = 2;
    body.SetVelocity({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(body.velocity().x, 10 / (1 + 2 * kStep), 1e-4f);
}

TEST_F(PhysicsTest, PerBodyGravityReplacesTheWorldsAndFrozenRotationHoldsTheBodyUpright) {
    Rigidbody& moon = Ball("Moon", {0, 0, 0});
    moon.gravity = Vector3(0, -2, 0);
    Steps(1);
    EXPECT_NEAR(moon.velocity().y, -2 * kStep, 1e-5f);

    Floor(-10);
    GameObject& o = GameObject::Create("Pillar");
    o.transform().SetPosition({5, -8, 0});
    o.transform().SetEulerAngles({0, 0, 20});  // leaning: it would topple
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.height = 3;
    Rigidbody& pillar = o.AddComponent<Rigidbody>();
    pillar.constraints = RigidbodyConstraints::FreezeRotation;
    Steps(100);
    EXPECT_NEAR(math::Angle(o.transform().rotation(), math::Euler(0, 0, 20)), 0, 0.01f);
}

TEST_F(PhysicsTest, MovePositionAndMoveRotationShowAtOnceAndTheBodyGoesOnFromThere) {
    Rigidbody& body = Ball("Body", {0, 0, 0});
    body.useGravity = false;
    body.SetVelocity({1, 0, 0});
    Steps(3);
    body.MovePosition({10, 5, 0});
    body.MoveRotation(math::Euler(0, 90, 0));
    EXPECT_EQ(body.position(), Vector3(10, 5, 0));
    EXPECT_NEAR(math::Angle(body.rotation(), math::Euler(0, 90, 0)), 0, 1e-3f);
    Steps(1);
    EXPECT_NEAR(body.position().x, 10 + 1 * kStep, 1e-4f);
    EXPECT_NEAR(body.position().y, 5, 1e-4f);
}

TEST_F(PhysicsTest, AColliderFollowsItsParentsNonUniformScale) {
    GameObject& parent = GameObject::Create("Wide");
    parent.transform().SetLocalScale({4, 1, 1});
    GameObject& plank = GameObject::Create("Plank", &parent.transform());
    plank.AddComponent<BoxCollider>();  // 1 m cube, 4 m wide through the parent
    Rigidbody& onPlank = Ball("OnPlank", {1.5f, 2, 0}, 0.25f);
    Rigidbody& pastPlank = Ball("PastPlank", {2.5f, 2, 0}, 0.25f);
    Steps(100);
    EXPECT_NEAR(onPlank.position().y, 0.75f, 0.02f);
    EXPECT_LT(pastPlank.position().y, -5);
}

TEST_F(PhysicsTest, AZeroScaleTakesAColliderOutWithoutNaNsUntilItHasASizeAgain) {
    GameObject& floor = Floor();
    floor.transform().SetLocalScale({1, 0, 1});
    Rigidbody& flat = Ball("Flat", {5, 3, 0});
    flat.transform().SetLocalScale(Vector3(0));
    Rigidbody& ball = Ball("Ball", {0, 3, 0});
    Steps(20);
    EXPECT_TRUE(std::isfinite(ball.position().y));
    EXPECT_EQ(flat.position(), Vector3(5, 3, 0)) << "a collider without size is not simulated";
    floor.transform().SetLocalScale({1, 1, 1});
    ball.transform().SetPosition({0, 3, 0});
    ball.SetVelocity(Vector3(0));
    Steps(100);
    EXPECT_NEAR(ball.position().y, 1.0f, 0.02f);
    for (float v : {ball.position().x, ball.position().y, ball.position().z, flat.position().y}) {
        EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(PhysicsTest, AnObjectDestroyedOrDeactivatedByItsOwnCallbackHearsNothingMore) {
    Floor();
    Rigidbody& destroyed = Ball("Destroyed", {0, 1.2f, 0});
    destroyed.GetComponent<Recorder>()->destroyOwnObject = true;
    Listen(destroyed.gameObject());  // a second script, after the one that destroys
    Rigidbody& other = Ball("Other", {3, 1.2f, 0});
    Rigidbody& deactivated = Ball("Deactivated", {6, 1.2f, 0});
    deactivated.GetComponent<Recorder>()->deactivateOwnObject = true;
    Listen(deactivated.gameObject());
    Steps(60);
    // The floor (lower id) hears first, then the ball's first script takes its own object away.
    for (const std::string name : {"Destroyed", "Deactivated"}) {
        std::vector<std::string> heard;
        for (const std::string& line : log) {
            if (line.find(name) != std::string::npos) {
                heard.push_back(line.substr(0, line.find(" @")));
            }
        }
        EXPECT_EQ(heard, (std::vector<std::string>{"collision Floor " + name, "collision " + name + " Floor"}));
    }
    EXPECT_NEAR(other.position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, ARaycastHitsTheFirstSolidColliderOnTheMaskedLayers) {
    constexpr int kHidden = 8;
    auto make = [](const char* name, float x, int layer, bool trigger) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition({x, 0, 0});
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>().isTrigger = trigger;
    };
    make("Trigger", 2, 0, true);
    make("Hidden", 4, kHidden, false);
    make("Wall", 6, 0, false);
    const uint32_t visible = Physics::kAllLayers & ~(1u << kHidden);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, visible, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Hidden");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 5, visible, &hit)) << "the wall is beyond the length";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, 100, Physics::kAllLayers, &hit));
    ASSERT_TRUE(Physics::Raycast(Ray({8, 0, 0}, {-2, 0, 0}), &hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, ARaycastAskingOnlyWhetherItHitsAnswersAsOneAskingWhere) {
    GameObject& part = GameObject::Create("Part");
    part.transform().SetPosition({0, -0.5f, 0});
    part.transform().SetEulerAngles({0, 30, 0});
    part.AddComponent<BoxCollider>().size = {4, 1, 4};
    int hits = 0;
    int rays = 0;
    // Straight down and aslant, over the part, its edges and corners and beside it, starting high above the top
    // or just over it.
    for (float x = -3.2f; x <= 3.2f; x += 0.05f) {
        for (float z = -3.2f; z <= 3.2f; z += 0.05f) {
            for (const Vector3& direction : {Vector3(0, -1, 0), Vector3(0.3f, -1, -0.2f)}) {
                for (float y : {1.0f, 0.005f}) {
                    RaycastHit hit;
                    const bool where = Physics::Raycast({x, y, z}, direction, 1.4f, Physics::kAllLayers, &hit);
                    ASSERT_EQ(Physics::Raycast({x, y, z}, direction, 1.4f), where) << x << " " << y << " " << z;
                    hits += where;
                    ++rays;
                }
            }
        }
    }
    EXPECT_GT(hits, rays / 10) << "the rays meet the part";
    EXPECT_LT(hits, rays * 9 / 10) << "and miss it";
}

TEST_F(PhysicsTest, ARaycastSeesMovesRescalesAndANewBodyMadeSinceTheLastRayWithinOneFrame) {
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({6, 0, 0});
    wall.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    wall.transform().SetPosition({4, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f) << "moved";

    wall.transform().SetLocalScale({3, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f) << "rescaled in place";

    Rigidbody& body = wall.AddComponent<Rigidbody>();
    body.isKinematic = true;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, &hit));
    EXPECT_EQ(hit.rigidbody, &body) << "the collider found the body added to its object";
    Destroy(&body);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, &hit));
    EXPECT_EQ(hit.rigidbody, nullptr) << "nor keeps one asked to go";
}

TEST_F(PhysicsTest, AGrowingBallKeepsTouchingTheFloorItRestsOnAndRisesWithItsRadius) {
    Floor();
    Rigidbody& ball = Ball("Ball", {0, 1.0f, 0});
    Steps(30);
    ASSERT_EQ(log.size(), 2u) << "landed once";
    EXPECT_NEAR(ball.position().y, 1.0f, 0.05f);
    for (int i = 1; i <= 50; ++i) {
        ball.transform().SetLocalScale(Vector3(1 + 0.02f * static_cast<float>(i)));
        Steps(1);
    }
    Steps(20);
    EXPECT_EQ(log.size(), 2u) << "no second landing while it grew";
    EXPECT_NEAR(ball.position().y, 1.5f, 0.05f) << "resting on its doubled radius";
}

uint64_t StateHashAfter200Steps() {
    Scene scene;
    Loop loop(scene);
    PhysicsWorld physics;
    loop.AddSystem(physics);
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {20, 1, 20};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject& o = GameObject::Create("Ball");
        o.transform().SetPosition({0.3f * static_cast<float>(i % 4), 1 + 1.1f * static_cast<float>(i), 0.2f * i});
        o.AddComponent<SphereCollider>();
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.SetVelocity({static_cast<float>(i % 3) - 1, 0, 1});
        bodies.push_back(&rb);
    }
    loop.RunFrames(200, kStep);
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over the raw bits of every position and velocity
    for (Rigidbody* rb : bodies) {
        for (const Vector3& v : {rb->position(), rb->velocity(), rb->angularVelocity()}) {
            for (float f : {v.x, v.y, v.z}) {
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
        }
    }
    return hash;
}

TEST(PhysicsDeterminismTest, TheSameSceneSteppedTwiceEndsInTheSameStateHash) {
    EXPECT_EQ(StateHashAfter200Steps(), StateHashAfter200Steps());
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/time/time.h"

namespace engine {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;

class Physics2DTest : public ::testing::Test {
protected:
    Physics2DTest() { loop.AddSystem(physics); }

    Rigidbody2D& MakeBody(Vector3 at = Vector3(0)) {
        GameObject& o = GameObject::Create("Body");
        o.transform().SetPosition(at);
        return o.AddComponent<Rigidbody2D>();
    }
    // One frame per physics step, so each frame runs exactly one.
    void Steps(int n) { loop.RunFrames(n, kStep); }

    Scene scene;
    Loop loop{scene};
    Physics2D physics;
};

TEST_F(Physics2DTest, AFallingBodyGainsSpeedAsGravityTimesTime) {
    Rigidbody2D& body = MakeBody({0, 100, 5});
    Steps(50);
    const float g = Physics2D::gravity.y;
    EXPECT_NEAR(body.velocity.y, g * 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(body.velocity.x, 0);
    // Each step moves by the velocity at its end: y = g dt² n(n+1)/2.
    EXPECT_NEAR(body.transform().position().y, 100 + g * kStep * kStep * 50 * 51 / 2, 1e-2f);
    EXPECT_FLOAT_EQ(body.transform().position().z, 5);  // z is not the body's
}

TEST_F(Physics2DTest, GravityScaleAndMassShapeTheMotion) {
    Rigidbody2D& floating = MakeBody();
    floating.gravityScale = 0;
    Rigidbody2D& heavy = MakeBody();
    heavy.gravityScale = 0;
    heavy.mass = 4;
    floating.AddForce({-100, 100});
    heavy.AddForce({-100, 100});
    Steps(1);
    EXPECT_NEAR(floating.velocity.x, -100 * kStep, 1e-5f);
    EXPECT_NEAR(heavy.velocity.y, 25 * kStep, 1e-5f);
    Steps(10);  // a force acts for one step only
    EXPECT_NEAR(floating.velocity.x, -100 * kStep, 1e-5f);
}

TEST_F(Physics2DTest, AForceOffTheBodysPositionSpinsItAndOneThroughItDoesNot) {
    Rigidbody2D& spun = MakeBody({10, 10, 0});
    Rigidbody2D& pushed = MakeBody({10, 10, 0});
    for (Rigidbody2D* b : {&spun, &pushed}) {
        b->gravityScale = 0;
        b->angularDrag = 0;
    }
    spun.AddForceAtPosition({0, 1}, {11, 10});  // torque +1 about z
    pushed.AddForceAtPosition({0, 1}, {10, 12});
    Steps(1);
    EXPECT_NEAR(spun.angularVelocity, 1 * kStep * math::kRad2Deg, 1e-4f);
    EXPECT_FLOAT_EQ(pushed.angularVelocity, 0);
    EXPECT_FLOAT_EQ(spun.velocity.y, pushed.velocity.y);
    Steps(49);
    EXPECT_NEAR(spun.rotation(), 50 * kStep * kStep * math::kRad2Deg, 1e-3f);
    EXPECT_NEAR(pushed.rotation(), 0, 1e-4f);
}

TEST_F(Physics2DTest, AnUnsimulatedBodyStaysAndAKinematicOneIgnoresForces) {
    Rigidbody2D& still = MakeBody({0, 0, 0});
    still.simulated = false;
    Rigidbody2D& kinematic = MakeBody({0, 0, 0});
    kinematic.isKinematic = true;
    kinematic.velocity = {50, 0};
    kinematic.AddForce({0, 1000});
    Steps(50);
    EXPECT_EQ(still.transform().position(), Vector3(0));
    EXPECT_NEAR(kinematic.transform().position().x, 50, 1e-3f);
    EXPECT_FLOAT_EQ(kinematic.transform().position().y, 0);
}

TEST_F(Physics2DTest, ABodyStopsWithTheGameClock) {
    Rigidbody2D& body = MakeBody({0, 0, 0});
    Time::SetTimeScale(0.001f);
    Steps(100);
    EXPECT_NEAR(body.transform().position().y, 0, 1e-3f);
    Time::SetTimeScale(1);
}

TEST_F(Physics2DTest, ABodyOnAnInactiveObjectDoesNotMove) {
    Rigidbody2D& body = MakeBody({0, 0, 0});
    body.gameObject().SetActive(false);
    Steps(10);
    EXPECT_EQ(body.transform().position(), Vector3(0));
    body.gameObject().SetActive(true);
    Steps(1);
    EXPECT_LT(body.transform().position().y, 0);
}

}  // namespace
}  // namespace engine

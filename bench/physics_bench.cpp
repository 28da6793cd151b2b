// The cost of one physics step with 22 balls pushing each other in a scrum on a box floor.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/physics/box_collider.h"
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

}  // namespace

BENCHMARK_MAIN();

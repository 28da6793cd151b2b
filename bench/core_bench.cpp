// The costs of the framework's per-frame machinery: an idle queue tick and a frame of waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/loop/loop.h"
#include "engine/time/time.h"
#include "framework/core/main_thread_action_container.h"

namespace {

void IdleQueueTick(benchmark::State& state) {
    engine::Scene scene;
    engine::Loop loop(scene);
    auto& container = Corvane::MainThreadActionContainer::Instance().ActionContainerOnUpdate();
    for (auto _ : state) {
        container.Invoke();
    }
}
BENCHMARK(IdleQueueTick);

void BusyQueueTick(benchmark::State& state) {
    engine::Scene scene;
    engine::Loop loop(scene);
    auto& container = Corvane::MainThreadActionContainer::Instance().ActionContainerOnUpdate();
    int sum = 0;
    for (auto _ : state) {
        container.Add([&sum] { ++sum; });
        container.Invoke();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BusyQueueTick);

class Host : public engine::Component {};

engine::Routine WaitLong() { co_await engine::Seconds{1.0e6f}; }

// One frame's advance of 1,000 routines that all wait on game time.
void ThousandWaitingRoutines(benchmark::State& state) {
    engine::Scene scene;
    engine::Loop loop(scene);
    auto& host = engine::GameObject::Create("Host").AddComponent<Host>();
    for (int i = 0; i < 1000; ++i) {
        host.StartCoroutine(WaitLong());
    }
    for (auto _ : state) {
        engine::Time::Mutable().frameCount += 1;
        engine::Time::Mutable().time += 1.0 / 60;
        scene.Routines().AfterUpdate();
    }
    state.counters["routines"] = static_cast<double>(scene.Routines().Count());
}
BENCHMARK(ThousandWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The per-frame cost of the user interface, headless: a screen of 100 widgets and 20 texts in a scroll view, with
// the event system following a held pointer (hit testing every frame), the layout checks and the batching.
#include <benchmark/benchmark.h>

#include "engine/log/log.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_test_support.h"

namespace {

using engine::testing::UiWorld;

void ScreenFrame(benchmark::State& state, bool pointerHeld) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    UiWorld world;
    engine::testing::WidgetScreen screen = engine::testing::BuildWidgetScreen(world, 100, 20);
    world.MakeEventSystem();
    if (pointerHeld) {
        engine::Input::FeedPointerDown({270, 400});
    }
    world.Frames(10);
    const long rebuildsBefore = engine::LayoutRebuilder::rebuildCount();
    for (auto _ : state) {
        world.Frame();
    }
    state.counters["drawCalls"] = world.renderer.stats().canvasDrawCalls;
    state.counters["layouts"] = static_cast<double>(engine::LayoutRebuilder::rebuildCount() - rebuildsBefore);
    benchmark::DoNotOptimize(screen.images.size());
}

void SteadyScreenFrame(benchmark::State& state) {
    ScreenFrame(state, false);
}
BENCHMARK(SteadyScreenFrame)->Unit(benchmark::kMicrosecond);

void ScreenFrameWithPointerHeld(benchmark::State& state) {
    ScreenFrame(state, true);
}
BENCHMARK(ScreenFrameWithPointerHeld)->Unit(benchmark::kMicrosecond);

// A frame in which the whole screen is laid out again (the screen was resized).
void ScreenFrameWithRelayout(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    UiWorld world;
    engine::testing::WidgetScreen screen = engine::testing::BuildWidgetScreen(world, 100, 20);
    world.Frames(5);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        engine::Platform::Values().screenWidth = wide ? 541 : 540;
        world.Frame();
    }
    benchmark::DoNotOptimize(screen.images.size());
}
BENCHMARK(ScreenFrameWithRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

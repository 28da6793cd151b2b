// Start-up of the game headless, from an empty data directory to the first frame of Title: the start-up hooks, the
// scene's load, the remote-configuration fetch (answered at once, on the main thread) and its activation, and the
// simulated frames of the fetch wait. The goal is well under 200 ms of wall time.

#include <benchmark/benchmark.h>

#include "bench/process_state.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "game/game_scene.h"
#include "match/flow/state_manager.h"
#include "sdk/sdk_config.h"
#include "sdk/test_support.h"

namespace {

using bench::ForgetProcessState;

constexpr float kFrameSeconds = 1.0f / 60.0f;
// More than the fetch wait ever needs with answers at once; reaching it means Title was never reached.
constexpr int kFrameLimit = 600;

void BM_StartUpToTitleHeadless(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            sdk::testing::TempDataDirectory data;
            ForgetProcessState();
            sdk::SdkConfig::UseSettings(engine::Json::parse(R"({
                "analytics": {"dependency_seconds": 0, "answer_thread": "main"},
                "remote_config": {"fetch_seconds": 0, "activate_seconds": 0, "answer_thread": "main",
                                  "values": {"time_of_one_play_new": 45}},
                "installations": {"token_seconds": 0, "answer_thread": "main"}})"));
            state.ResumeTiming();

            engine::Scene scene("Main");
            engine::Loop loop(scene);
            LoadGameScene(scene);
            frames = 0;
            while (StateManager::Current() != &StateManager::Title && frames < kFrameLimit) {
                loop.Frame(kFrameSeconds);
                ++frames;
            }
            if (StateManager::Current() != &StateManager::Title) {
                state.SkipWithError("Title was not reached");
            }

            state.PauseTiming();
            loop.Quit();
        }
        ForgetProcessState();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}

}  // namespace

BENCHMARK(BM_StartUpToTitleHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

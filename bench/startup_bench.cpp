// Start-up of the game headless, from an empty data directory to the first frame of Title: the start-up hooks, the
// scene's load, the remote-configuration fetch (answered at once, on the main thread) and its activation, and the
// simulated frames of the fetch wait. In one process the pictures and sounds made once per process are made by
// the first run only; the cold start of a fresh program to the title is measured beside it, in CPU time of the
// program and in wall time (goal: at most 80 ms).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The same settings, for the program run from outside.
constexpr const char* kAnswersAtOnce = R"({
    "analytics": {"dependency_seconds": 0, "answer_thread": "main"},
    "remote_config": {"fetch_seconds": 0, "activate_seconds": 0, "answer_thread": "main",
                      "values": {"time_of_one_play_new": 45}},
    "installations": {"token_seconds": 0, "answer_thread": "main"}})";
// The frames the run above takes to reach the title, and one more for the title's first frame.
constexpr int kFramesToTitle = 12;

void BM_ColdStartOfTheProgramToTitle(benchmark::State& state) {
    const std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tundrix").string();
    double cpuSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sdk::testing::TempDataDirectory data;
        const std::string settings = data.Path() + "/answers.json";
        std::ofstream(settings) << kAnswersAtOnce;
        std::vector<std::string> args{program,   "--headless", "--data-dir", data.Path() + "/run",
                                      "--frames", std::to_string(kFramesToTitle), "--sdk", settings};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        const bool ran = posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), environ) == 0 &&
                         wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;

        state.PauseTiming();
        posix_spawn_file_actions_destroy(&quiet);
        if (!ran) {
            // The run is over: the timer must not be resumed after an error.
            state.SkipWithError("the program did not run to its end (is tundrix built beside the benchmark?)");
            break;
        }
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["program_cpu_ms"] = cpuSeconds * 1e3 / runs;
    state.counters["program_wall_ms"] = wallSeconds * 1e3 / runs;
}

BENCHMARK(BM_StartUpToTitleHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartOfTheProgramToTitle)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();

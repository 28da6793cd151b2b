// Whole headless matches as `--matches` plays them, on a fixed seed, from an empty data directory through the title,
// the matches and back: the game seconds the loop simulates per second of process CPU time (goal: at least 150).
// Every run of the seed must give the same match lines; "lines_hash" shows them at a glance.

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <string>

#include "bench/process_state.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "game/command_line.h"
#include "game/game_app.h"
#include "sdk/test_support.h"

namespace {

constexpr uint64_t kSeed = 7;
constexpr int kMatches = 3;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// FNV-1a, cut to 32 bits so that a counter shows it exactly.
uint32_t Hash(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

void BM_HeadlessMatches(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    double gameSeconds = 0;
    double cpuSeconds = 0;
    std::string firstLines;
    for (auto _ : state) {
        state.PauseTiming();
        {
            sdk::testing::TempDataDirectory data;
            bench::ForgetProcessState();
            CommandLine commandLine;
            commandLine.headless = true;
            commandLine.dataDir = data.Path();
            commandLine.seed = kSeed;
            commandLine.matches = kMatches;
            std::string lines;
            state.ResumeTiming();

            const double cpuBefore = ProcessCpuSeconds();
            const int status = RunGame(commandLine, [&lines](const std::string& line) { lines += line + "\n"; });
            cpuSeconds += ProcessCpuSeconds() - cpuBefore;
            gameSeconds += engine::Time::TimeAsDouble();

            state.PauseTiming();
            if (status != 0) {
                state.SkipWithError("the matches did not finish");
            } else if (firstLines.empty()) {
                firstLines = lines;
            } else if (lines != firstLines) {
                state.SkipWithError("the seed gave different match lines on another run");
            }
        }
        bench::ForgetProcessState();
        state.ResumeTiming();
    }
    state.counters["game_s_per_cpu_s"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["lines_hash"] = Hash(firstLines);
}

}  // namespace

BENCHMARK(BM_HeadlessMatches)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();

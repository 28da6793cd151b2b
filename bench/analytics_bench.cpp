// One event with four parameters through the five adapters of a release build, every filter applied, with the
// services started and ready, the SDK stand-ins writing their call log and the debug log quiet.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/storage/data_path.h"
#include "sdk/call_log.h"
#include "sdk/sdk_config.h"
#include "sdk/test_support.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/default_event_keys.h"

namespace {

using namespace Corvane::Analytics;

std::unique_ptr<AnalyticsManager> ReleaseManager(engine::Loop& loop) {
    engine::Platform::Values().isDevelopmentBuild = false;
    sdk::SdkConfig::UseSettings(engine::Json::parse(R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"}})"));
    auto manager = AnalyticsManager::CreateForBuild(false);
    manager->Activate(true);
    loop.Frame(1.0f / 60);
    return manager;
}

void SendFourParameterEvent(benchmark::State& state, bool callLogFile) {
    sdk::testing::TempDataDirectory data;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    sdk::CallLog::SetFileEnabled(callLogFile);
    engine::Scene scene;
    engine::Loop loop(scene);
    auto manager = ReleaseManager(loop);
    const auto& key = DefaultEventKeys::PaidAdRevenue();  // double, text, text, text
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->SendEvent(key, 0.0021, "USD", "Interstitial", "network"));
    }
    sdk::CallLog::SetFileEnabled(true);
}

void BM_SendEventThroughReleaseAdapters(benchmark::State& state) { SendFourParameterEvent(state, true); }
void BM_SendEventThroughReleaseAdaptersWithoutCallLogFile(benchmark::State& state) {
    SendFourParameterEvent(state, false);
}

}  // namespace

BENCHMARK(BM_SendEventThroughReleaseAdapters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SendEventThroughReleaseAdaptersWithoutCallLogFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

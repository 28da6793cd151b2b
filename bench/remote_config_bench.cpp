// Activating the 59 fetched values of a settings component into its members.

#include <benchmark/benchmark.h>

#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "framework/core/settings_object.h"
#include "framework/remote_config/remote_config_binding_factory.h"
#include "framework/remote_config/remote_config_manager.h"
#include "sdk/remote_config.h"
#include "sdk/sdk_config.h"
#include "sdk/test_support.h"
#include "services/analytics/analytics_services.h"

namespace {

using namespace Corvane::RemoteConfig;

class Tuning59 : public engine::Component, public RemoteConfigurable<Tuning59> {
public:
    int32_t i0 = 60;
    int32_t i1 = 60;
    int32_t i2 = 60;
    int32_t i3 = 60;
    int32_t i4 = 60;
    int32_t i5 = 60;
    int32_t i6 = 60;
    int32_t i7 = 60;
    int32_t i8 = 60;
    int32_t i9 = 60;
    int32_t i10 = 60;
    int32_t i11 = 60;
    int32_t i12 = 60;
    int32_t i13 = 60;
    int32_t i14 = 60;
    int32_t i15 = 60;
    int32_t i16 = 60;
    int32_t i17 = 60;
    int32_t i18 = 60;
    int32_t i19 = 60;
    float f0 = 0.5f;
    float f1 = 0.5f;
    float f2 = 0.5f;
    float f3 = 0.5f;
    float f4 = 0.5f;
    float f5 = 0.5f;
    float f6 = 0.5f;
    float f7 = 0.5f;
    float f8 = 0.5f;
    float f9 = 0.5f;
    float f10 = 0.5f;
    float f11 = 0.5f;
    float f12 = 0.5f;
    float f13 = 0.5f;
    float f14 = 0.5f;
    bool b0 = false;
    bool b1 = false;
    bool b2 = false;
    bool b3 = false;
    bool b4 = false;
    bool b5 = false;
    bool b6 = false;
    bool b7 = false;
    bool b8 = false;
    bool b9 = false;
    bool b10 = false;
    bool b11 = false;
    double d0 = 0.25;
    double d1 = 0.25;
    double d2 = 0.25;
    double d3 = 0.25;
    double d4 = 0.25;
    double d5 = 0.25;
    std::string s0 = "a";
    std::string s1 = "a";
    std::string s2 = "a";
    std::string s3 = "a";
    std::string s4 = "a";
    std::string s5 = "a";

    static auto RemoteConfigValues() {
        return std::tuple{Bind("key_i0", &Tuning59::i0),
                          Bind("key_i1", &Tuning59::i1),
                          Bind("key_i2", &Tuning59::i2),
                          Bind("key_i3", &Tuning59::i3),
                          Bind("key_i4", &Tuning59::i4),
                          Bind("key_i5", &Tuning59::i5),
                          Bind("key_i6", &Tuning59::i6),
                          Bind("key_i7", &Tuning59::i7),
                          Bind("key_i8", &Tuning59::i8),
                          Bind("key_i9", &Tuning59::i9),
                          Bind("key_i10", &Tuning59::i10),
                          Bind("key_i11", &Tuning59::i11),
                          Bind("key_i12", &Tuning59::i12),
                          Bind("key_i13", &Tuning59::i13),
                          Bind("key_i14", &Tuning59::i14),
                          Bind("key_i15", &Tuning59::i15),
                          Bind("key_i16", &Tuning59::i16),
                          Bind("key_i17", &Tuning59::i17),
                          Bind("key_i18", &Tuning59::i18),
                          Bind("key_i19", &Tuning59::i19),
                          Bind("key_f0", &Tuning59::f0),
                          Bind("key_f1", &Tuning59::f1),
                          Bind("key_f2", &Tuning59::f2),
                          Bind("key_f3", &Tuning59::f3),
                          Bind("key_f4", &Tuning59::f4),
                          Bind("key_f5", &Tuning59::f5),
                          Bind("key_f6", &Tuning59::f6),
                          Bind("key_f7", &Tuning59::f7),
                          Bind("key_f8", &Tuning59::f8),
                          Bind("key_f9", &Tuning59::f9),
                          Bind("key_f10", &Tuning59::f10),
                          Bind("key_f11", &Tuning59::f11),
                          Bind("key_f12", &Tuning59::f12),
                          Bind("key_f13", &Tuning59::f13),
                          Bind("key_f14", &Tuning59::f14),
                          Bind("key_b0", &Tuning59::b0),
                          Bind("key_b1", &Tuning59::b1),
                          Bind("key_b2", &Tuning59::b2),
                          Bind("key_b3", &Tuning59::b3),
                          Bind("key_b4", &Tuning59::b4),
                          Bind("key_b5", &Tuning59::b5),
                          Bind("key_b6", &Tuning59::b6),
                          Bind("key_b7", &Tuning59::b7),
                          Bind("key_b8", &Tuning59::b8),
                          Bind("key_b9", &Tuning59::b9),
                          Bind("key_b10", &Tuning59::b10),
                          Bind("key_b11", &Tuning59::b11),
                          Bind("key_d0", &Tuning59::d0),
                          Bind("key_d1", &Tuning59::d1),
                          Bind("key_d2", &Tuning59::d2),
                          Bind("key_d3", &Tuning59::d3),
                          Bind("key_d4", &Tuning59::d4),
                          Bind("key_d5", &Tuning59::d5),
                          Bind("key_s0", &Tuning59::s0),
                          Bind("key_s1", &Tuning59::s1),
                          Bind("key_s2", &Tuning59::s2),
                          Bind("key_s3", &Tuning59::s3),
                          Bind("key_s4", &Tuning59::s4),
                          Bind("key_s5", &Tuning59::s5)};
    }
};

const char* kSettings = R"({"analytics": {"dependency_seconds": 0, "answer_thread": "main"},
    "remote_config": {"fetch_seconds": 0, "answer_thread": "main", "values": {"key_i0": 100, "key_i1": 101, "key_i2": 102, "key_i3": 103, "key_i4": 104, "key_i5": 105, "key_i6": 106, "key_i7": 107, "key_i8": 108, "key_i9": 109, "key_i10": 110, "key_i11": 111, "key_i12": 112, "key_i13": 113, "key_i14": 114, "key_i15": 115, "key_i16": 116, "key_i17": 117, "key_i18": 118, "key_i19": 119, "key_f0": 0.75, "key_f1": 0.75, "key_f2": 0.75, "key_f3": 0.75, "key_f4": 0.75, "key_f5": 0.75, "key_f6": 0.75, "key_f7": 0.75, "key_f8": 0.75, "key_f9": 0.75, "key_f10": 0.75, "key_f11": 0.75, "key_f12": 0.75, "key_f13": 0.75, "key_f14": 0.75, "key_b0": true, "key_b1": true, "key_b2": true, "key_b3": true, "key_b4": true, "key_b5": true, "key_b6": true, "key_b7": true, "key_b8": true, "key_b9": true, "key_b10": true, "key_b11": true, "key_d0": 1.5, "key_d1": 1.5, "key_d2": 1.5, "key_d3": 1.5, "key_d4": 1.5, "key_d5": 1.5, "key_s0": "remote", "key_s1": "remote", "key_s2": "remote", "key_s3": "remote", "key_s4": "remote", "key_s5": "remote"}}})";

struct Fixture {
    Fixture() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        sdk::SdkConfig::UseSettings(engine::Json::parse(kSettings));
        tuning = &engine::GameObject::Create("SettingManager").AddComponent<Tuning59>();
        auto& manager = RemoteConfigManager::Instance();
        manager.RegisterRemoteConfigValuesInCurrentScene();
        Corvane::Analytics::AnalyticsServices::Instance().InitFirebaseAnalytics(true);
        loop.Frame(1.0f / 60);
        manager.FetchAsync([](RemoteConfigManager::Error) {});
        loop.Frame(1.0f / 60);
        loop.Frame(1.0f / 60);
    }
    ~Fixture() { Corvane::SettingsObjects::ResetAll(); }

    sdk::testing::TempDataDirectory data;
    engine::Scene scene;
    engine::Loop loop{scene};
    Tuning59* tuning = nullptr;
};

// The writes alone: each binding reads its key from the service and writes its member.
void BM_WriteFetchedValuesIntoTheirMembers(benchmark::State& state) {
    Fixture f;
    sdk::RemoteConfig::ActivateAsync({});
    f.loop.Frame(1.0f / 60);
    auto bindings = f.tuning->CreateRemoteConfigBindings();
    for (auto _ : state) {
        for (auto& binding : bindings) {
            binding->UpdateValue();
        }
        benchmark::DoNotOptimize(f.tuning->i0);
    }
    if (f.tuning->i19 != 119 || f.tuning->s5 != "remote") state.SkipWithError("the values did not arrive");
}

// The whole activation: the service's activation, the hop to the main thread and the writes, in one frame.
void BM_ActivateFetchedThroughTheManager(benchmark::State& state) {
    Fixture f;
    auto& manager = RemoteConfigManager::Instance();
    int activated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        manager.FetchAsync(engine::TimeSpan::Zero, [](RemoteConfigManager::Error) {});
        f.loop.Frame(1.0f / 60);
        f.loop.Frame(1.0f / 60);
        state.ResumeTiming();
        manager.ActivateFetched([&](bool ok) { activated += ok ? 1 : 0; });
        f.loop.Frame(1.0f / 60);
        f.loop.Frame(1.0f / 60);
    }
    if (activated != static_cast<int>(state.iterations())) state.SkipWithError("an activation did not complete");
}

}  // namespace

BENCHMARK(BM_WriteFetchedValuesIntoTheirMembers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActivateFetchedThroughTheManager)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

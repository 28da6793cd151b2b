// Heap calls (malloc, calloc, realloc and operator new) on the main thread in steady frames of the game headless: the
// title once it has settled, and a match in play with its physics, its bots and the human on the debug steering,
// from the start of play until the first character is out. A frame is steady when no object was made, destroyed,
// re-parented, shown or hidden in it (a spawn, a ball made or crashed, an effect played) and no SDK stand-in was
// called or answered in it (an ad loaded or shown, revenue paid, an analytics event sent); the others are counted
// apart, as scene event frames and SDK event frames. The goal is no heap call in any steady frame
// ("*_steady_frames_with_heap" 0). Set TUNDRIX_HEAP_TRACE=1 to print where each heap call of a counted frame came
// from.

#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <new>
#include <string>
#include <vector>

#include "bench/process_state.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics_world.h"
#include "engine/physics2d/physics2d.h"
#include "engine/random/random.h"
#include "engine/tween/tween_manager.h"
#include "game/command_line.h"
#include "game/game_scene.h"
#include "game/match_runner.h"
#include "game/presentation.h"
#include "match/flow/state_manager.h"
#include "match/progress/score_manager.h"
#include "sdk/sdk_config.h"
#include "sdk/stand_ins.h"
#include "sdk/test_support.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
}

namespace {

thread_local bool counting = false;  // on the main thread only: the SDK stand-ins' workers are not the frame
bool tracing = false;
thread_local bool inTrace = false;
long heapCalls = 0;

void Count() {
    if (!counting) {
        return;
    }
    ++heapCalls;
    if (tracing && !inTrace) {
        inTrace = true;
        void* frames[12];
        const int n = backtrace(frames, 12);
        static const char kLine[] = "-- heap call\n";
        (void)!write(2, kLine, sizeof kLine - 1);
        backtrace_symbols_fd(frames + 2, n - 2, 2);
        inTrace = false;
    }
}

}  // namespace

extern "C" void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size) {
    Count();
    return __libc_realloc(pointer, size);
}

extern "C" void free(void* pointer) { __libc_free(pointer); }

// operator new goes to malloc above and is counted there, once.

namespace {

constexpr float kFrameSeconds = MatchRunner::FrameSeconds;
constexpr int kTitleSettleFrames = 300;
constexpr int kTitleCountedFrames = 120;
constexpr int kMatchSettleFrames = 60;  // the first second of play: spawns, first contacts
constexpr int kMatchFrameLimit = 60 * 60;
constexpr int kCountDownFrameLimit = 60 * 10;
constexpr uint64_t kSeed = 7;

struct Counted {
    long steadyFrames = 0;
    long steadyWithHeap = 0;
    long steadyCalls = 0;
    long eventFrames = 0;
    long eventCalls = 0;
    long sdkEventFrames = 0;
    long sdkEventWithHeap = 0;
    long sdkEventCalls = 0;
};

// Play goes on and nobody is out yet: from the first knock-out on, the frames are no longer steady.
bool someoneOut = false;

template <typename Step>
Counted CountFrames(long frames, Step step, bool (*goesOn)()) {
    Counted counted;
    for (long i = 0; i < frames && goesOn(); ++i) {
        const uint64_t structure = engine::GameObject::StructureVersion();
        const uint64_t sdkActivity = sdk::StandIns::Activity();
        const bool outBefore = someoneOut;
        heapCalls = 0;
        counting = true;
        step();
        counting = false;
        // A knock-out is an event of its own, though the object goes only later.
        const bool sceneEvent = engine::GameObject::StructureVersion() != structure || someoneOut != outBefore;
        const bool sdkEvent = !sceneEvent && sdk::StandIns::Activity() != sdkActivity;
        if (tracing) {
            static const char kSteady[] = "== steady frame\n";
            static const char kEvent[] = "== event frame\n";
            static const char kSdkEvent[] = "== sdk event frame\n";
            const char* line = sceneEvent ? kEvent : sdkEvent ? kSdkEvent : kSteady;
            const size_t length = sceneEvent ? sizeof kEvent : sdkEvent ? sizeof kSdkEvent : sizeof kSteady;
            (void)!write(2, line, length - 1);
        }
        if (sceneEvent) {
            ++counted.eventFrames;
            counted.eventCalls += heapCalls;
        } else if (sdkEvent) {
            ++counted.sdkEventFrames;
            counted.sdkEventCalls += heapCalls;
            counted.sdkEventWithHeap += heapCalls > 0;
        } else {
            ++counted.steadyFrames;
            counted.steadyCalls += heapCalls;
            counted.steadyWithHeap += heapCalls > 0;
        }
    }
    return counted;
}

bool InTitle() { return StateManager::Current() == &StateManager::Title; }

bool InSteadyPlay() { return StateManager::Current() == &StateManager::Game && !someoneOut; }

void BM_HeapCallsInSteadyFrames(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    tracing = std::getenv("TUNDRIX_HEAP_TRACE") != nullptr;
    {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder now, not inside a counted frame
    }
    Counted title;
    Counted match;
    for (auto _ : state) {
        sdk::testing::TempDataDirectory data;
        bench::ForgetProcessState();
        engine::Random::InitState(kSeed);
        sdk::SdkConfig::UseSettings(engine::Json::parse(R"({
            "analytics": {"dependency_seconds": 0, "answer_thread": "main"},
            "remote_config": {"fetch_seconds": 0, "activate_seconds": 0, "answer_thread": "main"},
            "installations": {"token_seconds": 0, "answer_thread": "main"}})"));
        CommandLine commandLine;
        commandLine.headless = true;
        Presentation presentation;
        std::string error;
        presentation.Start(commandLine, &error);
        engine::Scene scene("Main");
        engine::Loop loop(scene);
        engine::TweenManager tweens;
        engine::AudioSystem audio;
        engine::PhysicsWorld physics;
        engine::Physics2D bodies2d;
        presentation.Attach(scene, loop);
        loop.AddSystem(physics);
        loop.AddSystem(bodies2d);
        loop.AddSystem(tweens);
        loop.AddSystem(audio);
        LoadGameScene(scene);
        MatchRunner::UseAttackSteering();
        auto frame = [&loop] { loop.Frame(kFrameSeconds); };

        for (int i = 0; i < kTitleSettleFrames; ++i) {
            frame();
        }
        if (!InTitle()) {
            state.SkipWithError("the title did not come");
            break;
        }
        title = CountFrames(kTitleCountedFrames, frame, InTitle);

        // The shifts the match runner makes, as `--matches` plays.
        StateManager::Instance().ShiftTo(StateManager::Matching);
        for (int i = 0; i < 2; ++i) frame();
        // The count-down's display starts play when it has counted down, as in the game.
        StateManager::Instance().ShiftTo(StateManager::CountDown);
        for (int i = 0; i < kCountDownFrameLimit && StateManager::Current() != &StateManager::Game; ++i) frame();
        if (StateManager::Current() != &StateManager::Game) {
            state.SkipWithError("the count-down did not start play");
            break;
        }
        for (int i = 0; i < kMatchSettleFrames; ++i) frame();
        someoneOut = false;
        const auto listener =
            ScoreManager::Instance().OnAddPlayerName.AddListener([](engine::GameObject&) { someoneOut = true; });
        match = CountFrames(kMatchFrameLimit, frame, InSteadyPlay);
        ScoreManager::Instance().OnAddPlayerName.RemoveListener(listener);
        loop.Quit();
    }
    for (const auto& [name, counted] : {std::pair{"title", title}, std::pair{"match", match}}) {
        const std::string n = name;
        state.counters[n + "_steady_frames"] = static_cast<double>(counted.steadyFrames);
        state.counters[n + "_steady_frames_with_heap"] = static_cast<double>(counted.steadyWithHeap);
        state.counters[n + "_steady_heap_calls"] = static_cast<double>(counted.steadyCalls);
        state.counters[n + "_event_frames"] = static_cast<double>(counted.eventFrames);
        state.counters[n + "_event_heap_calls"] = static_cast<double>(counted.eventCalls);
        state.counters[n + "_sdk_event_frames"] = static_cast<double>(counted.sdkEventFrames);
        state.counters[n + "_sdk_event_frames_with_heap"] = static_cast<double>(counted.sdkEventWithHeap);
        state.counters[n + "_sdk_event_heap_calls"] = static_cast<double>(counted.sdkEventCalls);
    }
}

}  // namespace

BENCHMARK(BM_HeapCallsInSteadyFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();

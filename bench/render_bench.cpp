// The windowed frame as a phone would run it, at 540x960 on Mesa's software renderer (SDL's offscreen driver): the
// whole frame (input, simulation, the scene and the canvases drawn, the buffers swapped) at the title, in a match
// with its bots, and in a match with the winner's crown (and its glow) in view. Budget: 16.7 ms, one frame at 60
// frames a second. "ms_per_frame" (the mean) is the figure to read, with "median_ms" and "p95_ms" beside it: a frame
// now and then over the budget is a dropped frame a player sees.
//
// Each measured frame waits until its drawing is done. The software renderer draws on its own threads and lets the
// program run several frames ahead, so without the wait a frame's time says little about what it costs: the cost
// of earlier frames lands on whichever frame first has to wait for them (a texture they still read being
// rewritten, the renderer's queue full). RENDER_BENCH_PIPELINED=1 measures without the wait, as frames run in the
// game. RENDER_BENCH_TRACE=1 prints one line per measured frame to the standard error: its time, the time up to
// drawing (input, simulation, scripts), the time drawing and presenting (and finishing), and what was drawn.
// RENDER_BENCH_SHOT=DIR saves each case's last measured frame there as CASE.png, to compare how two ways of drawing
// look. "all_threads_cpu_ms" is the processor time of all the program's threads per frame, the renderer's among them: it
// compares two ways of drawing even while other work keeps the machine busy.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/process_state.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics_world.h"
#include "engine/physics2d/physics2d.h"
#include "engine/platform/platform.h"
#include "engine/random/random.h"
#include "engine/render/gl_backend.h"
#include "engine/render/image_file.h"
#include "engine/render/render_system.h"
#include "engine/storage/data_path.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "framework/storage/object_storage.h"
#include "game/command_line.h"
#include "game/device_settings.h"
#include "game/game_scene.h"
#include "game/presentation.h"
#include "match/flow/state_manager.h"
#include "sdk/test_support.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;
// The longest the title or the match may take to come (seconds of game time).
constexpr float kWaitSeconds = 60;
// Frames run before measuring, so that start-up uploads and first layouts are not counted.
constexpr int kWarmUpFrames = 30;
constexpr const char* kStartButton = "TitleUI/OldUI/StartGameButton";  // under the canvas
constexpr const char* kCrown = "Crown/CrownModel";                     // under the match rules' object

// Notes when the loop reaches this system's place in the frame's drawing phase.
struct DrawingProbe final : engine::FrameSystem {
    std::chrono::steady_clock::time_point reached;
    void Render() override { reached = std::chrono::steady_clock::now(); }
};

// The game in its window, built once for every benchmark, as the program builds it.
struct WindowedGame {
    sdk::testing::TempDataDirectory data;
    Presentation presentation;
    engine::Scene scene{"Main"};
    engine::Loop loop{scene};
    engine::TweenManager tweens;
    engine::AudioSystem audio;
    engine::PhysicsWorld physics;
    engine::Physics2D bodies2d;
    bool ready = false;
    std::string why;
    // Just before the presentation's systems: what follows it is drawing and presenting.
    DrawingProbe beforeDrawing;

    WindowedGame() {
        bench::ForgetProcessState();
        engine::DataDirectory::SetPath(data.Path());
        Corvane::Storages::ObjectStorage::Default().Prepare(&why);
        engine::Random::InitState(CommandLine::DefaultSeed);
        ApplyDeviceSettings(engine::Platform::Values());
        CommandLine commandLine;
        commandLine.screenshot = "unused.png";  // asks for the window, on the offscreen driver when no display
        if (!presentation.Start(commandLine, &why) || !presentation.windowed()) {
            why = why.empty() ? "no window" : why;
            return;
        }
        loop.AddSystem(beforeDrawing);
        presentation.Attach(scene, loop);
        loop.AddSystem(physics);
        loop.AddSystem(bodies2d);
        loop.AddSystem(tweens);
        loop.AddSystem(audio);
        LoadGameScene(scene);
        ready = RunUntil([] { return StateManager::Current() == &StateManager::Title; });
        if (!ready)
            why = "the title never came";
    }

    template <typename Done>
    bool RunUntil(Done done) {
        for (float t = 0; t < kWaitSeconds; t += kFrameSeconds) {
            if (done())
                return true;
            loop.Frame(kFrameSeconds);
        }
        return done();
    }

    bool StartMatch() {
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::Transform* found = canvas ? canvas->transform().Find(kStartButton) : nullptr;
        auto* button = found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
        if (!button)
            return false;
        button->onClick.Invoke();
        return RunUntil([] { return StateManager::Current() == &StateManager::Game; });
    }

    // Shows the winner's crown over the human's head, as a win does, while the match goes on.
    bool ShowCrown() {
        engine::GameObject* rules = engine::GameObject::Find("GameRuleController");
        engine::Transform* crown = rules ? rules->transform().Find(kCrown) : nullptr;
        if (!crown)
            return false;
        crown->gameObject().SetActive(true);
        crown->SetLocalScale(engine::Vector3(1));
        return true;
    }

    // Saves the window's last frame as DIR/what.png when RENDER_BENCH_SHOT names a folder.
    void SaveShot(const char* what) {
        const char* folder = std::getenv("RENDER_BENCH_SHOT");
        auto* gl = dynamic_cast<engine::GlBackend*>(&presentation.renderSystem()->backend());
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        if (!folder || !gl || !gl->ReadPixels(rgba, width, height))
            return;
        std::string error;
        const std::string path = std::string(folder) + "/" + what + ".png";
        if (!engine::ImageFile::WritePng(path, rgba, width, height, &error))
            std::fprintf(stderr, "could not save %s: %s\n", path.c_str(), error.c_str());
    }

    // Waits until what has been drawn is done, unless frames are measured as they run.
    void FinishDrawing() {
        static const bool pipelined = std::getenv("RENDER_BENCH_PIPELINED") != nullptr;
        if (pipelined)
            return;
        if (auto* gl = dynamic_cast<engine::GlBackend*>(&presentation.renderSystem()->backend()))
            gl->Finish();
    }
};

WindowedGame& Game() {
    static auto* game = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        return new WindowedGame();
    }();
    return *game;
}

void MeasureFrames(benchmark::State& state, WindowedGame& game, const char* what) {
    for (int i = 0; i < kWarmUpFrames; ++i)
        game.loop.Frame(kFrameSeconds);
    double totalMs = 0;
    long frames = 0;
    std::vector<double> spentMs;
    spentMs.reserve(static_cast<size_t>(state.max_iterations));
    static const bool trace = std::getenv("RENDER_BENCH_TRACE") != nullptr;
    // The processor time of every thread (the renderer's included): what a frame costs however busy the machine.
    const auto processMs = [] {
        timespec at{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &at);
        return static_cast<double>(at.tv_sec) * 1000.0 + static_cast<double>(at.tv_nsec) / 1e6;
    };
    const double processBefore = processMs();
    using Milliseconds = std::chrono::duration<double, std::milli>;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.loop.Frame(kFrameSeconds);
        game.FinishDrawing();
        const auto end = std::chrono::steady_clock::now();
        const Milliseconds spent = end - start;
        state.SetIterationTime(spent.count() / 1000.0);
        if (trace) {
            const engine::RenderStats& drawn = game.presentation.renderSystem()->stats();
            const StateManager::State* at = StateManager::Current();
            std::fprintf(stderr,
                         "%s frame %ld (%s): %.2f ms, before drawing %.2f, drawing %.2f; %d draw calls, %d effect "
                         "passes, %d triangles\n",
                         what, frames, at ? at->Name().c_str() : "no state", spent.count(),
                         Milliseconds(game.beforeDrawing.reached - start).count(),
                         Milliseconds(end - game.beforeDrawing.reached).count(), drawn.drawCalls,
                         drawn.imageEffectPasses, drawn.triangles);
        }
        totalMs += spent.count();
        spentMs.push_back(spent.count());
        ++frames;
    }
    const double perFrame = frames > 0 ? totalMs / static_cast<double>(frames) : 0;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["all_threads_cpu_ms"] = frames > 0 ? (processMs() - processBefore) / static_cast<double>(frames) : 0;
    if (!spentMs.empty()) {
        std::sort(spentMs.begin(), spentMs.end());
        const auto at = [&](double fraction) {
            return spentMs[std::min(spentMs.size() - 1, static_cast<size_t>(fraction * static_cast<double>(spentMs.size())))];
        };
        state.counters["median_ms"] = at(0.5);
        state.counters["p95_ms"] = at(0.95);
    }
    // What the last frame asked of the backend, to tell fewer draws from faster ones.
    if (const engine::RenderSystem* renderer = game.presentation.renderSystem()) {
        const engine::RenderStats& drawn = renderer->stats();
        state.counters["draw_calls"] = drawn.drawCalls;
        state.counters["canvas_draws"] = drawn.canvasDrawCalls;
        state.counters["mesh_draws"] = drawn.meshDrawCalls;
        state.counters["effect_passes"] = drawn.imageEffectPasses;
        state.counters["triangles"] = drawn.triangles;
    }
    game.SaveShot(what);
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["within_budget"] = perFrame <= kBudgetMs ? 1 : 0;
}

void BM_WindowedFrameAtTitle(benchmark::State& state) {
    WindowedGame& game = Game();
    if (!game.ready) {
        state.SkipWithError(game.why.c_str());
        return;
    }
    MeasureFrames(state, game, "title");
}

void BM_WindowedFrameInMatch(benchmark::State& state) {
    WindowedGame& game = Game();
    if (!game.ready || (StateManager::Current() != &StateManager::Game && !game.StartMatch())) {
        state.SkipWithError(game.ready ? "the match never began" : game.why.c_str());
        return;
    }
    MeasureFrames(state, game, "match");
}

void BM_WindowedFrameWithCrown(benchmark::State& state) {
    WindowedGame& game = Game();
    if (!game.ready || (StateManager::Current() != &StateManager::Game && !game.StartMatch())) {
        state.SkipWithError(game.ready ? "the match never began" : game.why.c_str());
        return;
    }
    if (!game.ShowCrown()) {
        state.SkipWithError("no crown in the scene");
        return;
    }
    MeasureFrames(state, game, "crown");
}

}  // namespace

BENCHMARK(BM_WindowedFrameAtTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_WindowedFrameInMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_WindowedFrameWithCrown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(240);

BENCHMARK_MAIN();

// The cost of one frame's tween advance: 1,000 running tweens of the kinds the screens use.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/loop/loop.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60;

// Endless local moves, one per object.
void ThousandMoves(benchmark::State& state) {
    engine::Scene scene;
    engine::TweenManager tweens(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform& t = engine::GameObject::Create("T").transform();
        engine::tween::LocalMove(t, {100, 50, 0}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Advance(kFrame, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(ThousandMoves);

// A mix: moves, scales, spins, float values with a callback, and sequences of four items each.
void ThousandMixed(benchmark::State& state) {
    engine::Scene scene;
    engine::TweenManager tweens(kTweens * 2);
    float sink = 0;
    for (int i = 0; i < kTweens / 5; ++i) {
        engine::Transform& t = engine::GameObject::Create("T").transform();
        engine::tween::LocalMoveY(t, 25, 0.4f).SetRelative().SetLoops(-1, engine::LoopType::Yoyo);
        engine::tween::Scale(t, 1.2f, 0.3f).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Yoyo);
        engine::tween::LocalRotate(t, {0, 0, 360}, 3.0f, engine::RotateMode::Beyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1);
        engine::tween::Float(0, 1, 2.0f, [&sink](float v) { sink += v; }).SetLoops(-1);
        engine::Sequence::Create()
            .Append(engine::tween::ScaleX(t, 1.15f, 0.3f))
            .Append(engine::tween::ScaleX(t, 1.0f, 0.2f))
            .AppendInterval(1.0f)
            .AppendCallback([&sink] { sink += 1; })
            .SetLoops(-1);
    }
    for (auto _ : state) {
        tweens.Advance(kFrame, kFrame);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(ThousandMixed);

}  // namespace

BENCHMARK_MAIN();

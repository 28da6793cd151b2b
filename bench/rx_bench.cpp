// The cost of a notification: the state streams and watched values fire every frame for every subscriber.
#include <benchmark/benchmark.h>

#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"
#include "framework/collections/priority_queue.h"
#include "framework/core/priority_action.h"

namespace {

// One OnNext to N subscribers, as a state's frame stream does.
void SubjectNotification(benchmark::State& state) {
    engine::rx::Subject<engine::rx::Unit> subject;
    int calls = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        subject.Subscribe([&calls] { ++calls; });
    }
    for (auto _ : state) {
        subject.OnNext();
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SubjectNotification)->Arg(1)->Arg(8)->Arg(64);

// A filtered, mapped chain over a subject.
void OperatorChain(benchmark::State& state) {
    engine::rx::Subject<int> subject;
    int64_t sum = 0;
    subject.Where([](int v) { return (v & 1) == 0; }).Select([](int v) { return v * 2; }).Subscribe([&sum](int v) {
        sum += v;
    });
    int v = 0;
    for (auto _ : state) {
        subject.OnNext(v++);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(OperatorChain);

// A watched value set to a new value every time, with 8 watchers.
void PropertyChange(benchmark::State& state) {
    engine::rx::ReactiveProperty<int> property(0);
    int64_t sum = 0;
    for (int i = 0; i < 8; ++i) {
        property.Subscribe([&sum](int v) { sum += v; });
    }
    int v = 0;
    for (auto _ : state) {
        property.SetValue(++v);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(PropertyChange);

// Subscribing and disposing again, the cost a feature pays per state visit.
void SubscribeAndDispose(benchmark::State& state) {
    engine::rx::Subject<int> subject;
    for (auto _ : state) {
        subject.Subscribe([](int) {}).Dispose();
    }
}
BENCHMARK(SubscribeAndDispose);

// The ad load queue's pattern: a few prioritised actions in, all out.
void PriorityActionQueue(benchmark::State& state) {
    Corvane::Collections::PriorityQueue<Corvane::PriorityAction> queue;
    int runs = 0;
    for (auto _ : state) {
        for (int p = 0; p < 16; ++p) {
            queue.Enqueue(Corvane::PriorityAction::Create(p % 3, [&runs] { ++runs; }));
        }
        while (queue.Any()) {
            queue.Dequeue().Invoke();
        }
    }
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(PriorityActionQueue);

}  // namespace

BENCHMARK_MAIN();

// Cost of observable publications and of the timer phase; "allocs/op" shows
// whether the steady state touches the heap.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "platform/core/Engine.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Timers.h"

namespace {

// The subscriptions are made before the count is read, so only what the timed loop allocates
// reaches the counter: 50 allocations over 100 passes would show as 0.5.
void BM_PublishToSubscribers(benchmark::State& state) {
    rx::ReactiveProperty<int> coins{0};
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i) coins.Subscribe([&sum](int v) { sum += v; });
    int v = 0;
    const long long before = bench_support::AllocationCount();
    // Counting up hands over a new number in each pass, so no publication can pass for an
    // unchanged value.
    for (auto _ : state) coins.SetValue(++v);
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / state.iterations());
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PublishToSubscribers)->Arg(1)->Arg(10)->Arg(100);

void BM_TimerPhaseWithIntervals(benchmark::State& state) {
    core::Engine engine;
    rx::TimerScheduler timers(engine);
    long long ticks = 0;
    for (int i = 0; i < state.range(0); ++i) timers.Interval(0.0f, [&ticks](int64_t) { ++ticks; });
    // One frame runs before the count is read, which keeps the first frame's allocations out of
    // the steady figure.
    engine.RunFrame(1.0f / 30);
    const long long before = bench_support::AllocationCount();
    for (auto _ : state) engine.RunFrame(1.0f / 30);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / state.iterations());
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_TimerPhaseWithIntervals)->Arg(100)->Arg(1000);

}  // namespace

// Cost of observable publications and of the timer phase; "allocs/op" shows
// whether the steady state touches the heap.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Engine.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Timers.h"

namespace {
std::atomic<long long> gAllocations{0};
}

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void BM_PublishToSubscribers(benchmark::State& state) {
    rx::ReactiveProperty<int> coins{0};
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i) coins.Subscribe([&sum](int v) { sum += v; });
    int v = 0;
    const long long before = gAllocations;
    for (auto _ : state) coins.SetValue(++v);
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(gAllocations - before) / state.iterations());
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PublishToSubscribers)->Arg(1)->Arg(10)->Arg(100);

void BM_TimerPhaseWithIntervals(benchmark::State& state) {
    core::Engine engine;
    rx::TimerScheduler timers(engine);
    long long ticks = 0;
    for (int i = 0; i < state.range(0); ++i) timers.Interval(0.0f, [&ticks](int64_t) { ++ticks; });
    engine.RunFrame(1.0f / 30);
    const long long before = gAllocations;
    for (auto _ : state) engine.RunFrame(1.0f / 30);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(gAllocations - before) / state.iterations());
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_TimerPhaseWithIntervals)->Arg(100)->Arg(1000);

}  // namespace

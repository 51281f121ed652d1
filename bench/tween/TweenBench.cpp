// Frame cost of running tweens; "allocs/frame" shows whether a steady frame touches the heap.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace {

void BM_EndlessPulses(benchmark::State& state) {
    core::Engine engine;
    tween::TweenEngine tweens(engine);
    for (int i = 0; i < state.range(0); ++i) {
        core::GameObject* go = core::GameObject::Create("Pulse");
        // -1 asks for loops without end, so the tweens are still running however many frames the
        // benchmark picks.
        tween::Scale(go->transform(), 1.1f, 0.6f).SetLoops(-1, tween::LoopType::Yoyo);
    }
    // The first frame comes before the count, so what it allocates once stays out of the steady
    // figure.
    engine.RunFrame(1.0f / 30);
    const long long before = bench_support::AllocationCount();
    for (auto _ : state) engine.RunFrame(1.0f / 30);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / state.iterations());
}
BENCHMARK(BM_EndlessPulses)->Arg(100)->Arg(1000);

void BM_PopUpSequenceMadeAndPlayed(benchmark::State& state) {
    core::Engine engine;
    tween::TweenEngine tweens(engine);
    core::GameObject* go = core::GameObject::Create("Panel");
    for (auto _ : state) {
        tween::Sequence s = tween::NewSequence();
        s.Append(tween::Scale(go->transform(), 1.2f, 0.2f)).Append(tween::Scale(go->transform(), 1.0f, 0.1f));
        // The two parts last 0.2 + 0.1 = 0.3 s, or 9 frames at 30 Hz. Ten frames give 0.33 s, so
        // the sequence can play out before the next pass makes another on the same transform.
        for (int f = 0; f < 10; ++f) engine.RunFrame(1.0f / 30);
    }
}
BENCHMARK(BM_PopUpSequenceMadeAndPlayed);

}  // namespace

// Frame cost of the object model: per-frame hooks, template churn, routine resumption.
// The steady-state frame must not touch the heap; "allocs/frame" reports it.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"

namespace {

// The smallest possible per-frame hook, a single float addition, so the time measured with many of
// these is mostly the engine's cost of reaching each hook.
class Spinner : public core::Behaviour {
public:
    float angle = 0;
    void OnUpdate() override { angle += 1.0f; }
};

class Waiter : public core::Behaviour {
public:
    long long resumes = 0;
    // Never finishes: it counts a resume, then suspends until the next frame. The co_await is what
    // hands control back, and without it the loop would spin forever inside one frame.
    core::Routine Loop() {
        for (;;) {
            ++resumes;
            co_await core::NextFrame{};
        }
    }
};

void BM_FrameWithPerFrameHooks(benchmark::State& state) {
    core::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) core::GameObject::Create("spinner")->AddComponent<Spinner>();
    engine.RunFrame(1.0f / 30);  // first-frame hooks
    engine.RunFrame(1.0f / 30);
    // The count starts after the two frames above, so the creation of the objects and their
    // first-frame work stay out of "allocs/frame".
    long long before = bench_support::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0f / 30);
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench_support::AllocationCount() - before) / double(frames);
    // An inverted rate is the measured seconds divided by frames * n. For example, 500 frames of
    // 1000 hooks in 5 ms give 5e-3 / 500000 = 1e-8 s, or 10 ns a hook.
    state.counters["ns/hook"] =
        benchmark::Counter(double(frames) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithPerFrameHooks)->Arg(1000);

void BM_InstantiateAndDestroyTemplates(benchmark::State& state) {
    core::Engine engine;
    // The template text below refers to the component by this name and sets "angle", so the
    // strings in both places must stay the same.
    core::RegisterType<Spinner>("BenchSpinner").Field("angle", &Spinner::angle);
    std::string error;
    auto asset = core::TemplateAsset::Parse("bench.json",
                                            R"({"name":"Shell","components":[{"type":"BenchSpinner","angle":1}],
                                                "children":[{"name":"Trail"},{"name":"Glow"}]})",
                                            error);
    std::vector<core::GameObject*> made;
    // Room for a whole batch up front, and clear() keeps it, so growth of this list is never part
    // of the timed work.
    made.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) made.push_back(core::Instantiate(*asset));
        for (core::GameObject* go : made) core::Destroy(go);
        made.clear();
        // The frame belongs to the timed batch, so what the engine does about destroyed objects
        // during a frame is paid for here. The pointers are dropped first, as they must not be
        // used after it.
        engine.RunFrame(1.0f / 30);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InstantiateAndDestroyTemplates);

void BM_RoutineResumption(benchmark::State& state) {
    core::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = core::GameObject::Create("waiter")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    engine.RunFrame(1.0f / 30);
    long long before = bench_support::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0f / 30);
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench_support::AllocationCount() - before) / double(frames);
    // One item is one routine resumed once: each frame resumes all n waiters.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResumption)->Arg(1000);

}  // namespace

// Defines main, so no other source with this macro can be linked into the same program.
BENCHMARK_MAIN();

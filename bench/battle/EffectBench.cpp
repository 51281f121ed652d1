// The effect collector in busy frames: queueing, merging and spawning the requests of a frame,
// with the heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "game/battle/views/CFXListCtrl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/pool/Pool.h"

namespace {

constexpr float kFrame = 1.0f / 30;

// The effect name, kept by a producer for its life as the systems keep theirs.
const std::string kName = "TankFireEffect_hight";

// n requests from one refilled record, 1.5 units apart on a line (none merge), weights 1 to 3.
void Queue(CFXListCtrl& list, CFXObject& record, int n, const std::shared_ptr<const core::TemplateAsset>& go) {
    for (int i = 0; i < n; ++i) {
        record.setCFXObject(kName, core::Vector3(1.5f * static_cast<float>(i), 0, 0), 1 + i % 3, go);
        list.addCFX(record);
    }
}

// Queue and merge only: no request carries a template.
void BM_EffectRequestsMerged(benchmark::State& state) {
    core::Engine engine;
    pool::PoolManager pools(engine);
    CFXListCtrl* list = core::GameObject::Create("CFXListCtrl")->AddComponent<CFXListCtrl>();
    CFXObject record;
    const int n = static_cast<int>(state.range(0));
    Queue(*list, record, n, nullptr);
    list->Flush();
    const long long before = bench_support::AllocationCount();
    for (auto _ : state) {
        Queue(*list, record, n, nullptr);
        list->Flush();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / state.iterations());
}
BENCHMARK(BM_EffectRequestsMerged)->Arg(8)->Arg(64);

// Whole frames that spawn n effects each from the pool "p", every copy coming back after 3 s:
// once the pool holds enough copies a frame spawns from parked ones.
void BM_EffectFramesSpawned(benchmark::State& state) {
    core::Engine engine;
    pool::PoolManager pools(engine);
    std::string error;
    std::shared_ptr<const core::TemplateAsset> fx =
        core::TemplateAsset::Parse("Fx", R"({"name": "Fx", "children": [{"name": "Spark"}]})", error);
    CFXListCtrl* list = core::GameObject::Create("CFXListCtrl")->AddComponent<CFXListCtrl>();
    CFXObject record;
    const int n = static_cast<int>(state.range(0));
    for (int f = 0; f < 120; ++f) {  // past the first returns
        Queue(*list, record, n, fx);
        engine.RunFrame(kFrame);
    }
    const long long before = bench_support::AllocationCount();
    for (auto _ : state) {
        Queue(*list, record, n, fx);
        engine.RunFrame(kFrame);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / state.iterations());
}
BENCHMARK(BM_EffectFramesSpawned)->Arg(1)->Arg(8);

// The same frames without effects, for the engine's own share.
void BM_EmptyFrames(benchmark::State& state) {
    core::Engine engine;
    pool::PoolManager pools(engine);
    core::GameObject::Create("CFXListCtrl")->AddComponent<CFXListCtrl>();
    for (int f = 0; f < 120; ++f) engine.RunFrame(kFrame);
    const long long before = bench_support::AllocationCount();
    for (auto _ : state) engine.RunFrame(kFrame);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / state.iterations());
}
BENCHMARK(BM_EmptyFrames);

}  // namespace

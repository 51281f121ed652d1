// Spawn and despawn through the pool against instantiating and destroying.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/pool/Pool.h"

namespace {

// Builds a parent with three children, so each copy costs four objects. It is switched off because
// it serves only as the source for copies. Both callers create their engine before calling this.
core::GameObject* MakePrefab() {
    core::GameObject* prefab = core::GameObject::Create("Shell");
    for (int i = 0; i < 3; ++i) core::GameObject::Create("Part", prefab->transform());
    prefab->SetActive(false);
    return prefab;
}

void BM_PoolSpawnDespawn(benchmark::State& state) {
    core::Engine engine;
    pool::PoolManager pools(engine);
    pool::Pool& p = pools.Get("p");
    core::GameObject* prefab = MakePrefab();
    std::vector<core::Transform*> out;
    const int batch = static_cast<int>(state.range(0));
    // Counting starts before the first batch, so the cost of filling the pool is spread over all
    // iterations: 5000 warm-up allocations over 1000 iterations would add 5 to the figure.
    const long long before = bench_support::AllocationCount();
    for (auto _ : state) {
        // The whole batch is out at the same time, so the pool has to supply 50 separate copies
        // rather than hand one copy back and forth.
        for (int i = 0; i < batch; ++i) out.push_back(p.Spawn(*prefab, {1, 0, 1}, core::Quaternion::Identity()));
        for (core::Transform* t : out) p.Despawn(t);
        out.clear();
        engine.RunFrame(1.0f / 30);
    }
    state.counters["allocs/batch"] =
        benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / state.iterations());
}
BENCHMARK(BM_PoolSpawnDespawn)->Arg(50);

void BM_InstantiateDestroy(benchmark::State& state) {
    core::Engine engine;
    core::GameObject* prefab = MakePrefab();
    std::vector<core::GameObject*> out;
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            out.push_back(core::Instantiate(*prefab, {1, 0, 1}, core::Quaternion::Identity()));
        for (core::GameObject* go : out) core::Destroy(go);
        out.clear();
        // Matches the frame run in the pool case, so the two times differ by the way copies are
        // made and removed.
        engine.RunFrame(1.0f / 30);
    }
}
BENCHMARK(BM_InstantiateDestroy)->Arg(50);

}  // namespace

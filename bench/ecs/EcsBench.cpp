// Speed of the entity-component-system framework, with heap allocations counted on hot paths.
// Each case runs at two context widths: 12 component kinds, and the game context's 196, so an
// entity's cost can be seen not to grow with the kinds a context knows.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/ecs/Ecs.h"

namespace {

struct PositionComponent : ecs::IComponent {
    float x = 0, y = 0, z = 0;
};
struct VelocityComponent : ecs::IComponent {
    float x = 0, y = 0, z = 0;
};
struct HealthComponent : ecs::IComponent {
    int value = 0;
};
struct TagComponent : ecs::IComponent {};

constexpr int kPosition = 0, kVelocity = 1, kHealth = 2, kTag = 3;  // the kinds past these stay unused
constexpr int kNarrow = 12, kGameWidth = 196;
TagComponent gTag;

ecs::ContextInfo BenchInfo(int total) {
    ecs::ContextInfo info{"Bench", {}, {}};
    for (int i = 0; i < total; ++i) info.componentNames.push_back("C" + std::to_string(i));
    return info;
}

// The context width of a case: its last argument.
int Width(const benchmark::State& state, int arg) {
    return static_cast<int>(state.range(arg));
}

void ReplacePosition(ecs::Entity* e, float x) {
    auto* c = e->CreateComponent<PositionComponent>(kPosition);
    c->x = x;
    c->y = 0;
    c->z = 1;
    e->ReplaceComponent(kPosition, c);
}

void AddParts(ecs::Entity* e, int i) {
    ReplacePosition(e, static_cast<float>(i));
    auto* h = e->CreateComponent<HealthComponent>(kHealth);
    h->value = i;
    e->AddComponent(kHealth, h);
}

// Heap allocations of one more steady-state round, run after the timed loop, per operation.
template <typename Round>
void ReportAllocations(benchmark::State& state, long long operations, Round&& round) {
    const long long before = bench_support::AllocationCount();
    round();
    const long long made = bench_support::AllocationCount() - before;
    state.counters["allocs_per_op"] = static_cast<double>(made) / static_cast<double>(operations);
    state.counters["allocs_round"] = static_cast<double>(made);
}

// Time per operation (one entity created and destroyed, one replace, one entity visited).
void ReportPerOperation(benchmark::State& state, long long operations) {
    state.SetItemsProcessed(state.iterations() * operations);
    state.counters["per_op"] = benchmark::Counter(
        static_cast<double>(operations), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Create 10,000 entities with two components (joining two groups), then destroy them all.
void BM_CreateDestroy10k(benchmark::State& state) {
    constexpr int kCount = 10000;
    const int width = Width(state, 0);
    ecs::Context context(width, 0, BenchInfo(width));
    (void)context.GetGroup(ecs::Matcher::AllOf({kPosition}));
    (void)context.GetGroup(ecs::Matcher::AllOf({kPosition, kHealth}));
    std::vector<ecs::Entity*> made(kCount);
    auto round = [&] {
        for (int i = 0; i < kCount; ++i) {
            made[static_cast<std::size_t>(i)] = context.CreateEntity();
            AddParts(made[static_cast<std::size_t>(i)], i);
        }
        for (ecs::Entity* e : made) e->Destroy();
    };
    round();  // warm pools and reusable entities
    for (auto _ : state) round();
    ReportPerOperation(state, kCount);
    ReportAllocations(state, kCount, round);
}
BENCHMARK(BM_CreateDestroy10k)->ArgName("kinds")->Arg(kNarrow)->Arg(kGameWidth)->Unit(benchmark::kMillisecond);

// Replace a component on 10,000 entities in a group with one handler and a collecting system.
void BM_Replace10k(benchmark::State& state) {
    constexpr int kCount = 10000;
    const int width = Width(state, 0);
    ecs::Context context(width, 0, BenchInfo(width));
    ecs::Group& group = context.GetGroup(ecs::Matcher::AllOf({kPosition}));
    long long updates = 0;
    group.OnEntityUpdated().Subscribe(
        [&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*, ecs::IComponent*) { ++updates; });
    auto collector = context.CreateCollector(ecs::Matcher::AllOf({kPosition}));
    std::vector<ecs::Entity*> made;
    for (int i = 0; i < kCount; ++i) {
        made.push_back(context.CreateEntity());
        AddParts(made.back(), i);
    }
    auto round = [&](float x) {
        for (ecs::Entity* e : made) ReplacePosition(e, x);
        collector->ClearCollectedEntities();
    };
    round(0);
    float x = 1;
    for (auto _ : state) round(x += 1);
    ReportPerOperation(state, kCount);
    ReportAllocations(state, kCount, [&] { round(x += 1); });
    benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_Replace10k)->ArgName("kinds")->Arg(kNarrow)->Arg(kGameWidth)->Unit(benchmark::kMicrosecond);

// The camera's per-frame pattern: replace on 36 entities that sit in 8 groups with 3 handlers each.
void BM_ReplaceIn8Groups(benchmark::State& state) {
    constexpr int kCount = 36;
    const int width = Width(state, 0);
    ecs::Context context(width, 0, BenchInfo(width));
    long long calls = 0;
    for (int g = 0; g < 8; ++g) {
        ecs::Group& group = context.GetGroup(ecs::Matcher::AllOf({kPosition, 4 + g}));
        for (int h = 0; h < 3; ++h) {
            group.OnEntityAdded().Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*) { ++calls; });
        }
    }
    std::vector<ecs::Entity*> made;
    for (int i = 0; i < kCount; ++i) {
        ecs::Entity* e = context.CreateEntity();
        for (int g = 0; g < 8; ++g) e->AddComponent(4 + g, &gTag);
        ReplacePosition(e, 0);
        made.push_back(e);
    }
    for (ecs::Entity* e : made) ReplacePosition(e, 1);
    float x = 0;
    auto round = [&] {
        x += 1;
        for (ecs::Entity* e : made) ReplacePosition(e, x);
    };
    for (auto _ : state) round();
    ReportPerOperation(state, kCount);
    ReportAllocations(state, kCount, round);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_ReplaceIn8Groups)->ArgName("kinds")->Arg(kNarrow)->Arg(kGameWidth);

// Collect and execute a reactive system over 200 entities each pass.
class MoveSystem : public ecs::ReactiveSystem<ecs::Entity> {
public:
    explicit MoveSystem(ecs::Context& context) : ReactiveSystem(context, ecs::Matcher::AllOf({kPosition, kVelocity})) {}
    float sum = 0;

protected:
    bool Filter(ecs::Entity* e) override { return e->HasComponent(kVelocity); }
    void Execute(const std::vector<ecs::Entity*>& entities) override {
        for (ecs::Entity* e : entities) sum += e->Get<PositionComponent>(kPosition).x;
    }
};

void BM_ReactiveCollectExecute200(benchmark::State& state) {
    constexpr int kCount = 200;
    const int width = Width(state, 0);
    ecs::Context context(width, 0, BenchInfo(width));
    ecs::Feature feature("bench");
    auto& system = feature.Emplace<MoveSystem>(context);
    std::vector<ecs::Entity*> made;
    for (int i = 0; i < kCount; ++i) {
        ecs::Entity* e = context.CreateEntity();
        e->AddComponent(kVelocity, e->CreateComponent<VelocityComponent>(kVelocity));
        ReplacePosition(e, 0);
        made.push_back(e);
    }
    feature.Execute();
    for (ecs::Entity* e : made) ReplacePosition(e, 1);
    feature.Execute();
    float x = 0;
    auto round = [&] {
        x += 1;
        for (ecs::Entity* e : made) ReplacePosition(e, x);
        feature.Execute();
    };
    for (auto _ : state) round();
    ReportPerOperation(state, kCount);
    ReportAllocations(state, kCount, round);
    benchmark::DoNotOptimize(system.sum);
}
BENCHMARK(BM_ReactiveCollectExecute200)->ArgName("kinds")->Arg(kNarrow)->Arg(kGameWidth);

// Iterate a group (a match's few hundred entities, and 10,000), reading a component of each.
void BM_GroupIterate(benchmark::State& state) {
    const int kCount = static_cast<int>(state.range(0));
    const int width = Width(state, 1);
    ecs::Context context(width, 0, BenchInfo(width));
    ecs::Group& group = context.GetGroup(ecs::Matcher::AllOf({kPosition, kHealth}));
    for (int i = 0; i < kCount; ++i) AddParts(context.CreateEntity(), i);
    long long sum = 0;  // integer: a float sum would time the add chain, not the walk
    auto round = [&] {
        for (ecs::Entity* e : group.GetEntities()) sum += e->Get<HealthComponent>(kHealth).value;
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state) round();
    ReportPerOperation(state, kCount);
    ReportAllocations(state, kCount, round);
}
BENCHMARK(BM_GroupIterate)
    ->ArgNames({"entities", "kinds"})
    ->ArgsProduct({{500, 10000}, {kNarrow, kGameWidth}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

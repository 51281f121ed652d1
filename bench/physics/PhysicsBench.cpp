// One battle frame's physics: 40 character bodies, 200 trigger pick-ups, 100 walls;
// per frame 200 sphere overlaps, 200 raycasts, 40 character moves and the step. And
// queries between moves of single objects, against the same work with the moves first.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using core::Vector3;

// A reproducible scene shared by all the cases here. The engine is declared before the world, so
// it is built first and destroyed last, and the constructor body can create objects with both in
// place.
struct Arena {
    core::Engine engine;
    physics::World world;
    std::vector<physics::CharacterController*> bodies;
    std::vector<Vector3> headings;
    std::vector<physics::Collider*> orbs;
    // One result buffer for all overlaps, so its storage can carry over from query to query.
    std::vector<physics::Collider*> scratch;
    // The sign is flipped by the callers after each round, which brings the pick-ups back instead
    // of letting them wander off over thousands of rounds.
    float nudge = 0.01f;

    Arena() {
        uint32_t seed = 12345;
        // A small generator with a fixed seed, so every run gets the same layout. The unsigned
        // product wraps modulo 2^32, and the top 24 bits divided by 2^24 give a value from 0 up to
        // but not including 1, exact in a float. The first call turns 12345 into 87628868, which
        // shifts to 342300 and yields about 0.0204, so the first wall is about 2.12 wide.
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 100; ++i) {
            core::GameObject* go = core::GameObject::Create("wall");
            go->SetLayer(1);  // before the collider joins, as templates do
            auto* wall = go->AddComponent<physics::BoxCollider>();
            wall->SetSize({2 + next() * 6, 2, 1});
            // Spreads x and z over -50 to 50. Elements of a braced list are evaluated left to
            // right, so the order of the next() calls, and with it the layout, doesn't depend on
            // the compiler.
            wall->transform()->SetPosition({next() * 100 - 50, 1, next() * 100 - 50});
            wall->transform()->SetEulerAngles({0, next() * 180, 0});
        }
        for (int i = 0; i < 200; ++i) {
            core::GameObject* go = core::GameObject::Create("orb");
            go->SetLayer(3);  // before the collider joins, as templates do
            auto* orb = go->AddComponent<physics::SphereCollider>();
            orb->SetRadius(0.5f);
            orb->SetIsTrigger(true);
            orb->transform()->SetPosition({next() * 100 - 50, 0.5f, next() * 100 - 50});
            orbs.push_back(orb);
        }
        for (int i = 0; i < 40; ++i) {
            core::GameObject* go = core::GameObject::Create("tank");
            go->SetLayer(2);  // before the collider joins, as templates do
            auto* cc = go->AddComponent<physics::CharacterController>();
            cc->SetRadius(0.8f);
            cc->SetHeight(1.6f);
            // Half of the 1.6 height, which puts the bottom of the body at the object's own y of
            // 0.
            cc->SetCenter({0, 0.8f, 0});
            cc->transform()->SetPosition({next() * 100 - 50, 0, next() * 100 - 50});
            bodies.push_back(cc);
            // A random angle over the full circle. Its sine and cosine form a heading of length 1
            // on the ground plane, so all bodies move at the same speed.
            float a = next() * 6.2831853f;
            headings.push_back({std::sin(a), 0, std::cos(a)});
        }
        engine.RunFrame(1.0f / 30);
    }

    // A pick-up drifting by a hair, back and forth over the frames.
    void NudgeOrb(int i) {
        // With 200 pick-ups and i running from 0 to 199, each one moves exactly once per round.
        core::Transform* t = orbs[i % orbs.size()]->transform();
        t->SetPosition(t->position() + Vector3(nudge, 0, 0));
    }
    // One overlap and one raycast around body i.
    void Query(int i) {
        // The index wraps over 40 bodies, so 200 queries use each body as the centre five times.
        Vector3 at = bodies[i % bodies.size()]->transform()->position();
        benchmark::DoNotOptimize(world.OverlapSphereNonAlloc(at, 8, scratch, physics::MaskOf(2) | physics::MaskOf(3)));
        Vector3 from = at + Vector3(0, 0.1f, 0);
        // The ray aims at the body seven places on, wrapping at the end: i = 35 aims at body 2. As
        // 7 is not a multiple of 40, a body never aims at itself. The lift of 0.1 keeps the ray
        // off the ground yet well within the walls, which stand from 0 to 2.
        Vector3 to = bodies[(i + 7) % bodies.size()]->transform()->position() + Vector3(0, 0.1f, 0);
        physics::RaycastHit hit;
        // The direction is not normalised, so the reach is passed separately as the distance
        // between the two bodies, and walls behind the target don't count. The mask admits only
        // the wall layer. DoNotOptimize keeps the compiler from dropping a result nobody reads.
        benchmark::DoNotOptimize(world.Raycast(from, to - from, hit, Vector3::Distance(from, to), physics::MaskOf(1)));
    }

    void Frame() {
        // Moves come first, so the queries below see this frame's positions. A speed of 6 units
        // per second over 1/30 s makes a step of 0.2, and a body that touches something turns
        // round, which keeps it travelling instead of pushing at one wall.
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i]->Move(headings[i] * (6.0f / 30)) != physics::None) headings[i] = -headings[i];
        }
        for (int i = 0; i < 200; ++i) {
            Vector3 at = bodies[i % bodies.size()]->transform()->position();
            benchmark::DoNotOptimize(
                world.OverlapSphereNonAlloc(at, 8, scratch, physics::MaskOf(2) | physics::MaskOf(3)));
        }
        for (int i = 0; i < 200; ++i) {
            Vector3 from = bodies[i % bodies.size()]->transform()->position() + Vector3(0, 0.1f, 0);
            Vector3 to = bodies[(i + 7) % bodies.size()]->transform()->position() + Vector3(0, 0.1f, 0);
            physics::RaycastHit hit;
            benchmark::DoNotOptimize(
                world.Raycast(from, to - from, hit, Vector3::Distance(from, to), physics::MaskOf(1)));
        }
        engine.RunFrame(1.0f / 30);
    }
};

void BM_BattleFramePhysics(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) arena.Frame();
    state.SetLabel("per frame");
}
BENCHMARK(BM_BattleFramePhysics)->Unit(benchmark::kMicrosecond);

void BM_StepOnly(benchmark::State& state) {
    Arena arena;
    // The same scene with no character moves and no queries, to show how much of the full battle
    // frame is the engine's own pass.
    for (auto _ : state) arena.engine.RunFrame(1.0f / 30);
}
BENCHMARK(BM_StepOnly)->Unit(benchmark::kMicrosecond);

// 200 pick-ups moved, then 200 overlaps and 200 raycasts.
void BM_MovesThenQueries(benchmark::State& state) {
    Arena arena;
    arena.Frame();  // warm
    const long long before = bench_support::AllocationCount();
    for (auto _ : state) {
        // All moves are done before the first query, so the queries run against a scene that no
        // longer changes. No engine frame runs in this loop, so only moves and queries are timed.
        for (int i = 0; i < 200; ++i) arena.NudgeOrb(i);
        for (int i = 0; i < 200; ++i) arena.Query(i);
        arena.nudge = -arena.nudge;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / state.iterations());
    state.SetLabel("per frame");
}
BENCHMARK(BM_MovesThenQueries)->Unit(benchmark::kMicrosecond);

// The same work with one pick-up moved before each overlap and raycast.
void BM_MovesBetweenQueries(benchmark::State& state) {
    Arena arena;
    arena.Frame();  // warm
    const long long before = bench_support::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            // Each query follows a fresh move, so the work of bringing moved colliders up to date
            // can't be shared between queries. The amounts of moves and queries equal those of the
            // case above, which makes the two times directly comparable.
            arena.NudgeOrb(i);
            arena.Query(i);
        }
        arena.nudge = -arena.nudge;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench_support::AllocationCount() - before) / state.iterations());
    state.SetLabel("per frame");
}
BENCHMARK(BM_MovesBetweenQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

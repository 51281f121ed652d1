// The state hash: it sees every field it covers, tells a missing component from a zero one, and
// ignores what it does not cover; and the driver's plan flag.
#include <gtest/gtest.h>

#include <functional>

#include "game/devtools/AutoPlay.h"
#include "game/devtools/MatchHash.h"
#include "game/ecs/GameEcs.h"

namespace {

std::uint64_t Hash(Contexts& contexts) {
    StateHasher hasher;
    HashGameState(contexts.game(), hasher);
    return hasher.value();
}

// A tank with every covered component, the same each time it is made.
GameEntity* MakeTank(Contexts& contexts) {
    GameEntity* tank = contexts.game().CreateEntity();
    tank->isTank(true);
    tank->AddID(1);
    tank->AddPosition({1, 0, 2});
    tank->AddRotation(core::Quaternion::Identity());
    tank->AddCurrentHealth(100);
    tank->AddLevel(3);
    tank->AddCurrentExp(40);
    tank->AddScore(7);
    return tank;
}

TEST(MatchHash, ChangesWithEveryCoveredFieldAndOnlyThose) {
    Contexts base;
    MakeTank(base);
    const std::uint64_t reference = Hash(base);
    {
        Contexts again;
        MakeTank(again);
        EXPECT_EQ(Hash(again), reference) << "the same state hashes the same";
    }
    const std::pair<const char*, std::function<void(GameEntity&)>> changes[] = {
        {"ID", [](GameEntity& t) { t.ReplaceID(2); }},
        {"position",
         [](GameEntity& t) {
             t.ReplacePosition({1, 0, 2.001f});
         }},
        {"rotation", [](GameEntity& t) { t.ReplaceRotation(core::Quaternion::Euler(0, 1, 0)); }},
        {"health", [](GameEntity& t) { t.ReplaceCurrentHealth(99.5f); }},
        {"level", [](GameEntity& t) { t.ReplaceLevel(4); }},
        {"experience", [](GameEntity& t) { t.ReplaceCurrentExp(41); }},
        {"score", [](GameEntity& t) { t.ReplaceScore(8); }},
        {"a zero score in place of none", [](GameEntity& t) { t.RemoveScore(); }},
    };
    for (const auto& [what, change] : changes) {
        Contexts contexts;
        GameEntity* tank = MakeTank(contexts);
        change(*tank);
        EXPECT_NE(Hash(contexts), reference) << what;
    }
    {
        Contexts contexts;
        GameEntity* tank = MakeTank(contexts);
        tank->AddMoveSpeed(5);  // not covered: speeds follow from what is
        EXPECT_EQ(Hash(contexts), reference);
    }
    {
        Contexts contexts;
        MakeTank(contexts);
        contexts.game().CreateEntity();  // one more entity, even an empty one, is another state
        EXPECT_NE(Hash(contexts), reference);
    }
}

TEST(AutoPlay, ReadsItsPlan) {
    using A = AutoPlay::AfterMatch;
    const std::pair<const char*, std::optional<std::vector<A>>> cases[] = {
        {"replay", std::vector<A>{A::Replay}},
        {"menu", std::vector<A>{A::Menu}},
        {"replay,replay,menu", std::vector<A>{A::Replay, A::Replay, A::Menu}},
        {"", std::nullopt},
        {"replay,", std::nullopt},
        {"Replay", std::nullopt},
        {"home", std::nullopt},
    };
    for (const auto& [text, plan] : cases) EXPECT_EQ(AutoPlay::ParsePlan(text), plan) << '"' << text << '"';
}

}  // namespace

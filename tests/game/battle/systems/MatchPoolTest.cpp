// The arena's pre-warm of the pool "p": made parked from the shipped templates without touching
// the random streams, and a restart that brings the pool back to exactly what the loading made.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/MatchPool.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

namespace {

using battle_test::BattleTest;

class MatchPoolTest : public BattleTest {
protected:
    static std::size_t Planned(int tanks) {
        std::size_t n = 0;
        for (const MatchPool::Entry& e : MatchPool::Plan(tanks)) n += static_cast<std::size_t>(e.copies);
        return n;
    }
    pool::PoolManager pools{*engine};
    pool::Pool& p = pools.Get("p");
};

TEST_F(MatchPoolTest, APrewarmParksThePlanAndDrawsNoRandomNumber) {
    GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::MidLevel;
    GlobalPersistanceData::currentMapIndex = 2;
    core::SeedRandomStreams(7);
    MatchPool::Prewarm(36);
    const std::uint32_t simulation = core::SimulationRandom().NextUInt();
    const std::uint32_t cosmetic = core::CosmeticRandom().NextUInt();
    core::SeedRandomStreams(7);
    EXPECT_EQ(core::SimulationRandom().NextUInt(), simulation);
    EXPECT_EQ(core::CosmeticRandom().NextUInt(), cosmetic);

    EXPECT_EQ(p.spawnedCount(), 0u);
    EXPECT_EQ(p.parkedCount(), Planned(36));
    EXPECT_TRUE(errors().empty()) << "every planned template ships";
    // More tanks, more copies; the crates and the map's caps do not grow with them.
    EXPECT_GT(Planned(36), Planned(8));
    GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::Endless;
    EXPECT_LT(Planned(36), p.parkedCount()) << "crates only in the wilderness";
}

TEST_F(MatchPoolTest, ARestartLeavesThePoolAsTheLoadingMadeIt) {
    MatchPool::Prewarm(12);
    const std::size_t made = p.parkedCount();
    ASSERT_EQ(made, Planned(12));
    // A match: more shells out than were made ahead, and a view the plan has none of.
    auto shell = core::Resources::Load<core::TemplateAsset>("PaoDanShell");
    ASSERT_TRUE(shell);
    for (int i = 0; i < 40; ++i) p.Spawn(shell, {}, {});
    ASSERT_NE(p.Spawn("Coin", {}, {}), nullptr);
    p.Despawn(p.Spawn(shell, {}, {}));

    MatchPool::Restart();
    EXPECT_EQ(p.spawnedCount(), 0u);
    EXPECT_EQ(p.parkedCount(), made);
    Frames(1);
    EXPECT_EQ(static_cast<std::size_t>(p.group()->childCount()), made);
    EXPECT_TRUE(errors().empty());
}

}  // namespace

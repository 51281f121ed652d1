// Spike traps: the first stab in the second handled pass and then one every FPS passes, the
// trap named as attacker, damage-down, stabs skipped while invincible, leaving in time, the dead.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/systems/SpikeweedSystem.h"
#include "game/battle/systems/UpdateHealthSystem.h"
#include "game/ecs/GameEcs.h"

namespace {

class SpikeweedTest : public ::testing::Test {
protected:
    SpikeweedTest() {
        list.Emplace<SpikeweedSystem>(contexts);            // 48
        list.Emplace<UpdateCurrentHealthSystem>(contexts);  // 87
        tank = contexts.game().CreateEntity();
        tank->isTank(true);
        tank->AddID(2);
        tank->AddHealth(1000);
        tank->AddCurrentHealth(1000);
        tank->AddDamDown(0.5f);
    }
    // Runs `n` passes; the passes (counted from 1) in which the tank lost health.
    std::vector<int> StabPasses(int n, int invincibleIn = 0) {
        std::vector<int> stabs;
        for (int pass = 1; pass <= n; ++pass) {
            tank->isInvincible(pass == invincibleIn);
            const float before = tank->currentHealth().currentHealth;
            list.Execute();
            list.Cleanup();
            if (tank->currentHealth().currentHealth < before) stabs.push_back(pass);
        }
        return stabs;
    }

    Contexts contexts;
    ecs::Feature list{"spikes"};
    GameEntity* tank = nullptr;
};

TEST_F(SpikeweedTest, StabsInTheSecondHandledPassAndThenEveryThirty) {
    tank->AddSpikeweed(15, 1);  // as the trap adds it on entry
    EXPECT_EQ(StabPasses(95), (std::vector<int>{2, 32, 62, 92}));
    EXPECT_FLOAT_EQ(tank->currentHealth().currentHealth, 1000 - 4 * 7.5f) << "hurt x damage-down";
    EXPECT_EQ(tank->hurtByWho().name, "Trap");
    EXPECT_EQ(tank->hurtByWho().id, -1);
}

TEST_F(SpikeweedTest, AStabWhileInvincibleIsSkippedNotPostponed) {
    tank->AddSpikeweed(15, 1);
    EXPECT_EQ(StabPasses(40, 2), (std::vector<int>{32}));
    EXPECT_FALSE(tank->hasHurtByWho() && tank->hurtByWho().id != -1);
}

TEST_F(SpikeweedTest, LeavingBeforeTheSecondPassCostsNothing) {
    tank->AddSpikeweed(15, 1);
    EXPECT_TRUE(StabPasses(1).empty());
    tank->RemoveSpikeweed();
    EXPECT_TRUE(StabPasses(40).empty());
    EXPECT_FALSE(tank->hasHurtByWho());
}

TEST_F(SpikeweedTest, ADeadTankIsLeftAlone) {
    tank->ReplaceCurrentHealth(0);
    tank->AddSpikeweed(15, 1);
    StabPasses(3);
    EXPECT_FLOAT_EQ(tank->spikeweed().timer, 1.0f) << "not counted";
    EXPECT_FALSE(tank->hasUpdateHealth());
}

}  // namespace

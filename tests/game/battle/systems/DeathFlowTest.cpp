// Deaths through the whole system list: the health falls where the damage queue leaves it at the
// end of a pass; the tank dies in the next pass, the player's result screen opens in the pass
// after that, a computer tank stands rebuilt elsewhere and is alive one pass later, and a revived
// player drops orbs again at its next death.
#include <gtest/gtest.h>

#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/systems/DeathFixture.h"
#include "game/battle/systems/LogicSystem.h"
#include "game/battle/views/CFXListCtrl.h"
#include "game/battle/views/TankInitCtrl.h"

namespace battle_test {
namespace {

using Mode = GlobalPersistanceData::GameMode;

class DeathFlowTest : public DeathTest {
protected:
    DeathFlowTest() {
        init.aiUpdateConfig = "AI_1";
        TankInitCtrl::aIInitConfigure = &init;
        logic.Initialize();
    }
    ~DeathFlowTest() override { TankInitCtrl::aIInitConfigure = nullptr; }
    void Pass() {
        logic.Execute();
        logic.Cleanup();
    }
    bool ResultShown() {
        GameOverUIController* screen = GameOverUIController::instance.Get();
        return screen != nullptr && screen->inGameOver;
    }

    AIInitConfigure init{};
    LogicSystem logic{Contexts::sharedInstance()};
};

TEST_F(DeathFlowTest, ThePlayersDeathReachesTheResultScreenTwoPassesAfterTheKillingDamage) {
    GameEntity* killer = MakeTank(100, true, 1, 0, 100, Ground(900, 300));
    killer->ReplaceName("Rex");
    GameEntity* player = MakeTank(MyInfoData::ID, false, 1, 0, 100, Ground(640, 360));
    Pass();
    Hurt(player, killer, -12);  // the killing damage, applied late in pass 0
    Pass();
    EXPECT_TRUE(player->noHealth().noHealth);
    EXPECT_EQ(killer->score().score, 1);
    EXPECT_FALSE(ResultShown());
    Pass();
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(GameOverUIController::instance->killByWho, "Rex");
    EXPECT_EQ(Count(GameMatcher::PropValue()), 1) << "14 experience: one small orb, the other 6 not released";
    Pass();
    EXPECT_EQ(Count(GameMatcher::GameOver()), 0) << "the result entity is gone";
}

// The whole timeline from a damage event: queued at 63 and applied at 87 of pass 1, the death
// at 68 of pass 2, the result screen at 64 of pass 3; a second lethal event on the wreck changes
// nothing.
TEST_F(DeathFlowTest, ThreePassesFromTheKillingDamageToTheResult) {
    GameEntity* killer = MakeTank(100, true, 1, 0, 100, Ground(900, 300));
    killer->ReplaceName("Rex");
    GameEntity* player = MakeTank(MyInfoData::ID, false, 1, 0, 100, Ground(640, 360));
    Pass();
    const auto blast = [&](float damage) {
        GameEntity* shot = game().CreateEntity();  // the blast carries the shooter's ID and name
        shot->AddID(100);
        shot->AddName("Rex");
        shot->AddHurtValue(damage);
        GameEntity* event = game().CreateEntity();
        event->AddHitCollider(ecs::EntityHandle<GameEntity>(shot), ecs::EntityHandle<GameEntity>(player), damage);
    };
    blast(130);
    Pass();
    EXPECT_EQ(player->currentHealth().currentHealth, -30.0f) << "applied at 87";
    EXPECT_FALSE(player->noHealth().noHealth);
    Pass();
    EXPECT_TRUE(player->noHealth().noHealth) << "dead at 68 of the next pass";
    EXPECT_EQ(killer->score().score, 1);
    EXPECT_FALSE(ResultShown());
    blast(500);  // another shell on the wreck
    Pass();
    EXPECT_TRUE(ResultShown()) << "two passes after the killing damage";
    EXPECT_EQ(GameOverUIController::instance->killByWho, "Rex");
    Pass();
    EXPECT_EQ(killer->score().score, 1);
    EXPECT_EQ(Count(GameMatcher::GameOver()), 0);
    EXPECT_EQ(Count(GameMatcher::PropValue()), 1) << "one set of orbs";
}

TEST_F(DeathFlowTest, AComputerTankDiesAndComesBackRebuiltElsewhere) {
    CFXListCtrl* effects = core::GameObject::Create("CFXListCtrl")->AddComponent<CFXListCtrl>();
    GameEntity* tank = MakeTank(100, true, 3, 100, 282, Ground(640, 360));
    tank->AddTankSkinID("1001");
    const core::Vector3 diedAt = tank->position().position;
    Pass();
    tank->ReplaceCurrentHealth(-5);
    Pass();
    EXPECT_TRUE(tank->noHealth().noHealth);
    ASSERT_EQ(effects->count(), 1u);
    EXPECT_EQ(effects->at(0).name, "Tank_Eeplosion");
    EXPECT_TRUE(effects->at(0).VFXGO) << "the shipped burst template";
    Pass();
    EXPECT_TRUE(tank->noHealth().noHealth);
    EXPECT_GT(Count(GameMatcher::PropValue()), 0);
    EXPECT_NE(tank->position().position, diedAt);
    EXPECT_EQ(tank->level().Level, 2);
    Pass();
    EXPECT_FALSE(tank->noHealth().noHealth);
    EXPECT_FALSE(tank->isDestroy());
}

TEST_F(DeathFlowTest, ARevivedPlayerDropsOrbsAgainAtTheNextDeath) {
    GlobalPersistanceData::CurrentGameMode = Mode::HighLevel;
    GameEntity* player = MakeTank(MyInfoData::ID, false, 1, 0, 100, OffScreen());
    Pass();
    player->ReplaceCurrentHealth(-1);
    Pass();
    Pass();
    ASSERT_EQ(Count(GameMatcher::PropValue()), 1);
    EXPECT_EQ(Count(GameMatcher::ReviveInProp()), 1);
    // The revive: a new life.
    player->ReplaceNoHealth(false);
    player->ReplaceCurrentHealth(100);
    Pass();
    player->ReplaceCurrentHealth(-1);
    Pass();
    Pass();
    EXPECT_EQ(Count(GameMatcher::PropValue()), 2);
    EXPECT_EQ(Count(GameMatcher::ReviveInProp()), 2);
}

}  // namespace
}  // namespace battle_test

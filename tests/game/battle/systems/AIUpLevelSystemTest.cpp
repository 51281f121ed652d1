// Place 56: a rebuilt computer tank comes back in the pass after its rebuild; a wreck that gains
// a level first stays dead until its rebuild, or until the mode removes it.
#include <gtest/gtest.h>

#include "game/battle/systems/AIUpLevelSystem.h"
#include "game/battle/systems/DeathFixture.h"
#include "game/battle/systems/ExplosExpSystem.h"
#include "game/battle/systems/HealthSystem.h"
#include "game/battle/systems/NoHealthSystem.h"
#include "game/battle/views/TankInitCtrl.h"

namespace battle_test {
namespace {

using Mode = GlobalPersistanceData::GameMode;

// Raises a tank's level at the end of one chosen pass, as the experience trickle does.
class LevelBump : public ecs::IExecuteSystem {
public:
    LevelBump(GameEntity* tank, int inPass, const int& pass) : tank_(tank), inPass_(inPass), pass_(pass) {}
    void Execute() override {
        if (pass_ == inPass_) tank_->ReplaceLevel(tank_->level().Level + 1);
    }

private:
    GameEntity* tank_;
    int inPass_;
    const int& pass_;
};

class AIUpLevelSystemTest : public DeathTest {
protected:
    AIUpLevelSystemTest() {
        init.aiUpdateConfig = "AI_1";
        TankInitCtrl::aIInitConfigure = &init;
    }
    ~AIUpLevelSystemTest() override { TankInitCtrl::aIInitConfigure = nullptr; }
    // The death places in their list order: 1, 56, 68, 92, then whatever comes last in a pass.
    void Build(GameEntity* bumped = nullptr, int bumpPass = 0) {
        Contexts& c = Contexts::sharedInstance();
        list.Emplace<ExplosExpSystem>(c);
        list.Emplace<AIUpLevelSystem>(c);
        list.Emplace<HealthSystem>(c);
        list.Emplace<NoHealthSystem>(c);
        if (bumped) list.Emplace<LevelBump>(bumped, bumpPass, pass);
    }
    void Pass() {
        ++pass;
        list.Execute();
    }
    GameEntity* Computer(int id) {
        GameEntity* tank = MakeTank(id, true, 2, 0, 100, OffScreen());
        tank->AddTankSkinID("1001");
        return tank;
    }

    AIInitConfigure init{};
    int pass = 0;
    ecs::Feature list{"list"};
};

TEST_F(AIUpLevelSystemTest, ARebuiltTankIsAliveOnePassAfterTheRebuild) {
    GameEntity* tank = Computer(100);
    Build();
    tank->ReplaceCurrentHealth(-1);
    Pass();  // dies
    EXPECT_TRUE(tank->noHealth().noHealth);
    Pass();  // orbs, rebuild
    EXPECT_TRUE(tank->noHealth().noHealth);
    EXPECT_FALSE(tank->isExplosedExp().isExplosedExp);
    Pass();  // the hand-over
    EXPECT_FALSE(tank->noHealth().noHealth);
    EXPECT_GT(tank->currentHealth().currentHealth, 0.0f);
}

TEST_F(AIUpLevelSystemTest, AWreckThatGainsALevelStaysDeadUntilItsRebuild) {
    GameEntity* tank = Computer(100);
    Build(tank, 1);  // the trickle raises it in the pass it died
    tank->ReplaceCurrentHealth(-1);
    Pass();
    Pass();
    // Its level change reached place 56 before the rebuild: still dead, so place 92 rebuilt it.
    EXPECT_TRUE(tank->noHealth().noHealth);
    EXPECT_FALSE(tank->isExplosedExp().isExplosedExp) << "rebuilt";
    EXPECT_EQ(tank->currentHealth().currentHealth, 100.0f);
    Pass();
    EXPECT_FALSE(tank->noHealth().noHealth);
}

TEST_F(AIUpLevelSystemTest, ADeadKillerCreditedALevelInTheBrawlIsRemovedNotRevived) {
    GlobalPersistanceData::CurrentGameMode = Mode::MidLevel;
    GameEntity* killer = Computer(100);
    killer->ReplaceExp(1);  // any kill levels it up
    GameEntity* victim = Computer(101);
    Build();
    killer->ReplaceCurrentHealth(-1);
    Hurt(victim, killer, -1);  // both die in the same pass; the dead killer is credited
    Pass();
    ASSERT_EQ(killer->level().Level, 3);
    Pass();
    EXPECT_TRUE(killer->noHealth().noHealth);
    EXPECT_TRUE(killer->isDestroy());
}

TEST_F(AIUpLevelSystemTest, ThePlayerAndTowerDefenceWrecksAreNeverHandedBack) {
    Build();
    GameEntity* player = MakeTank(MyInfoData::ID, false);
    player->ReplaceNoHealth(true);
    player->ReplaceLevel(2);
    GlobalPersistanceData::CurrentGameMode = Mode::TD;
    GameEntity* piece = Computer(100);
    piece->ReplaceNoHealth(true);
    piece->ReplaceLevel(3);
    Pass();
    EXPECT_TRUE(player->noHealth().noHealth);
    EXPECT_TRUE(piece->noHealth().noHealth);
}

}  // namespace
}  // namespace battle_test

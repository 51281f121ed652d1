// The level-up rule: size, level speed and threshold for the level, a refill on the damage
// queue, and what a missing table row costs.
#include <gtest/gtest.h>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/AddSpeedSystem.h"
#include "game/battle/systems/UpLevelSystem.h"
#include "game/ecs/PendingHealth.h"

namespace {

class UpLevelSystemTest : public battle_test::BattleTest {
protected:
    UpLevelSystemTest() {
        tables->_VolumeConfigure.back().a = "0.1";
        tables->_SpeedConfigure.back().a = "6";
        tables->_SpeedConfigure.back().b = "0.2";
        UseTables();
        upLevel = &list.Emplace<UpLevelSystem>(Contexts::sharedInstance());
        list.Emplace<AddSpeedSystem>(Contexts::sharedInstance());
    }
    GameEntity* MakeTank(int level) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddHealth(120.0f);
        tank->AddCurrentHealth(40.0f);
        tank->AddExtraSpeed(1.5f, 9.0f, 0.5f);
        tank->AddLevel(level);
        return tank;
    }
    // The Exp of the shipped level rows 0 to `level`.
    int ShippedExp(int level) {
        int sum = 0;
        for (int k = 0; k <= level; ++k) sum += std::stoi(MyInfoData::getLevelData(k)->Exp);
        return sum;
    }

    ecs::Feature list{"list"};
    UpLevelSystem* upLevel = nullptr;
};

TEST_F(UpLevelSystemTest, ALevelSetsScaleLevelSpeedThresholdAndQueuesARefill) {
    GameEntity* tank = MakeTank(3);
    list.Execute();

    ASSERT_TRUE(tank->hasScale());
    EXPECT_FLOAT_EQ(tank->scale().scale.x, 1.3f);
    EXPECT_FLOAT_EQ(tank->scale().scale.y, 1.3f);
    EXPECT_FLOAT_EQ(tank->scale().scale.z, 1.3f);
    // The level speed comes from the speed row alone; bonus and multiplier stay.
    EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 1.5f);
    EXPECT_FLOAT_EQ(tank->extraSpeed().levelSpeed, 6.0f - 3 * 0.2f);
    EXPECT_FLOAT_EQ(tank->extraSpeed().percent, 0.5f);
    EXPECT_FLOAT_EQ(tank->moveSpeed().speed, (1.5f + 5.4f) * 0.5f);  // place 5 in the same pass
    EXPECT_EQ(tank->exp().Exp, ShippedExp(3));

    ASSERT_TRUE(tank->hasUpdateHealth());
    const auto& queue = *tank->updateHealth().updateHealthList;
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_FLOAT_EQ(queue[0].health, 120.0f);
    EXPECT_EQ(queue[0].updateType, UpdateHealthType::upLeveltoFull);
    EXPECT_FLOAT_EQ(tank->currentHealth().currentHealth, 40.0f);  // applied later, at place 87
}

// The refill joins the queue in its place: a blast later in the pass is applied after it, so
// the tank ends at its maximum minus the hit.
TEST_F(UpLevelSystemTest, TheRefillIsQueuedBeforeAHitOfTheSamePass) {
    GameEntity* tank = MakeTank(2);
    list.Execute();
    QueueUpdateHealth(*tank, -30.0f, UpdateHealthType::attackByOther, 100);
    const auto& queue = *tank->updateHealth().updateHealthList;
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].updateType, UpdateHealthType::upLeveltoFull);
    EXPECT_EQ(queue[1].updateType, UpdateHealthType::attackByOther);
}

TEST_F(UpLevelSystemTest, EveryReplaceOfLevelIsHandledAndNonTanksAreNot) {
    GameEntity* tank = MakeTank(1);
    GameEntity* orb = game().CreateEntity();
    orb->AddLevel(5);
    list.Execute();
    EXPECT_FALSE(orb->hasScale());
    tank->ReplaceLevel(1);  // a revive restores the same level: handled again
    list.Execute();
    EXPECT_EQ(tank->updateHealth().updateHealthList->size(), 2u);
    tank->ReplaceLevel(30);
    list.Execute();
    EXPECT_FLOAT_EQ(tank->scale().scale.x, 4.0f);
    EXPECT_EQ(tank->exp().Exp, ShippedExp(30));
}

TEST_F(UpLevelSystemTest, LevelRowsThatDoNotExistAreSkipped) {
    const int withoutRow2 = ShippedExp(3) - std::stoi(MyInfoData::getLevelData(2)->Exp);
    const int row0 = ShippedExp(0);
    std::erase_if(tables->_LogicData, [](const LogicData& row) { return row.level == "2"; });
    UseTables();
    EXPECT_EQ(upLevel->getLevelExp(3), withoutRow2);
    EXPECT_EQ(upLevel->getLevelExp(0), row0);
}

// Missing rows: the step that needs the row is skipped and reported once; the others still run.
TEST_F(UpLevelSystemTest, AMissingRowSkipsItsStepWithOneReport) {
    tables->_VolumeConfigure.clear();
    std::erase_if(tables->_LogicData, [](const LogicData& row) { return row.level == "0"; });
    UseTables();
    GameEntity* a = MakeTank(2);
    GameEntity* b = MakeTank(4);
    list.Execute();
    for (GameEntity* tank : {a, b}) {
        EXPECT_FALSE(tank->hasScale());
        EXPECT_FALSE(tank->hasExp());
        EXPECT_TRUE(tank->hasUpdateHealth());
    }
    EXPECT_FLOAT_EQ(b->extraSpeed().levelSpeed, 6.0f - 4 * 0.2f);
    int volume = 0, level0 = 0;
    for (const std::string& line : errors()) {
        volume += line.find("_VolumeConfigure") != std::string::npos;
        level0 += line.find("_LogicData row 0") != std::string::npos;
    }
    EXPECT_EQ(volume, 1);
    EXPECT_EQ(level0, 1);
}

}  // namespace

// The magazine: empty at the last shot, one pass of countdown per pass, full again after the
// reload time.
#include <gtest/gtest.h>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/BagCountSystem.h"
#include "game/data/ConfigRecords.h"

namespace battle_test {
namespace {

class BagCountSystemTest : public BattleTest {
protected:
    BagCountSystemTest() {
        for (ReLoadConfigure& row : tables->_ReLoadConfigure)
            if (row.level == "1") row.time = "0.1";  // 3 passes
        UseTables();
        list.Emplace<BagCountSystem>(Contexts::sharedInstance());
        list.Emplace<BagCountUpdateSystem>(Contexts::sharedInstance());
    }
    GameEntity* MakeTank(int shots) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddBagCount(5);
        tank->AddCurrentBagCount(shots);
        tank->AddTankCanFire(true);
        tank->AddBagCountCD(0.1f);
        return tank;
    }

    ecs::Feature list{"list"};
};

TEST_F(BagCountSystemTest, TheLastShotEmptiesTheMagazineUntilTheReloadTimeHasPassed) {
    GameEntity* tank = MakeTank(1);
    list.Execute();
    EXPECT_TRUE(tank->tankCanFire().canFire) << "shots left";
    tank->ReplaceCurrentBagCount(0);  // the last shot of pass k
    list.Execute();                   // pass k + 1: empty, and the countdown's first pass
    EXPECT_EQ(tank->currentBagCount().value, 0);
    EXPECT_FALSE(tank->tankCanFire().canFire);
    int passes = 1;
    while (!tank->tankCanFire().canFire && passes < 10) {
        list.Execute();
        ++passes;
    }
    // 0.1 s at 30 passes a second; the real countdown may leave a sliver for one more.
    EXPECT_GE(passes, 3);
    EXPECT_LE(passes, 4);
    EXPECT_EQ(tank->currentBagCount().value, 5);
    EXPECT_FLOAT_EQ(tank->bagCountCD().cd, 0.1f) << "the next reload starts from the row's time";
}

TEST_F(BagCountSystemTest, ABelowZeroCountReadsZeroAndALoadedTankDoesNotCountDown) {
    GameEntity* empty = MakeTank(1);
    GameEntity* loaded = MakeTank(3);
    list.Execute();
    empty->ReplaceCurrentBagCount(-2);
    loaded->ReplaceCurrentBagCount(2);
    list.Execute();
    EXPECT_EQ(empty->currentBagCount().value, 0);
    EXPECT_FALSE(empty->tankCanFire().canFire);
    EXPECT_LT(empty->bagCountCD().cd, 0.1f);
    EXPECT_TRUE(loaded->tankCanFire().canFire);
    EXPECT_FLOAT_EQ(loaded->bagCountCD().cd, 0.1f);
}

}  // namespace
}  // namespace battle_test

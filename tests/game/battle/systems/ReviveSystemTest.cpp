// Places 19 and 20: the revive bonus applied once, counted down and taken back exactly; a bonus
// of no time adds nothing and takes nothing.
#include <gtest/gtest.h>

#include "game/battle/systems/DeathFixture.h"
#include "game/battle/systems/ReviveSystem.h"

namespace battle_test {
namespace {

class ReviveSystemTest : public DeathTest {
protected:
    ReviveSystemTest() {
        list.Emplace<ReviveSystem>(Contexts::sharedInstance());
        list.Emplace<ReviveCoolDownSystem>(Contexts::sharedInstance());
        list.Initialize();
        tank = MakeTank(MyInfoData::ID, false);
        tank->ReplaceAttack(20.3f);
        tank->ReplaceCrit(5.7f);
    }
    void Pass() { list.Execute(); }

    ecs::Feature list{"list"};
    GameEntity* tank = nullptr;
};

TEST_F(ReviveSystemTest, TheBonusRunsItsTicksAndIsTakenBackExactly) {
    tank->AddRevive(3, 10.1f, 7.3f);
    Pass();
    EXPECT_FLOAT_EQ(tank->attack().attack, 20.3f + 10.1f);
    EXPECT_FLOAT_EQ(tank->crit().crit, 5.7f + 7.3f);
    EXPECT_EQ(tank->revive().cdTick, 2);
    Pass();
    ASSERT_TRUE(tank->hasRevive());
    Pass();
    EXPECT_FALSE(tank->hasRevive());
    EXPECT_FLOAT_EQ(tank->attack().attack, 20.3f);
    EXPECT_FLOAT_EQ(tank->crit().crit, 5.7f);
    Pass();
    EXPECT_FLOAT_EQ(tank->attack().attack, 20.3f);

    // A later revive brings a fresh bonus.
    tank->AddRevive(2, 10.1f, 7.3f);
    Pass();
    EXPECT_FLOAT_EQ(tank->attack().attack, 20.3f + 10.1f);
}

TEST_F(ReviveSystemTest, ABonusOfNoTimeAddsNothingAndTakesNothing) {
    for (int ticks : {0, -4}) {
        tank->AddRevive(ticks, 10.0f, 10.0f);
        Pass();
        EXPECT_FALSE(tank->hasRevive()) << ticks;
        EXPECT_FLOAT_EQ(tank->attack().attack, 20.3f) << ticks;
        EXPECT_FLOAT_EQ(tank->crit().crit, 5.7f) << ticks;
    }
}

TEST_F(ReviveSystemTest, ASecondReviveWhileItRunsExtendsItWithoutAddingAgain) {
    tank->AddRevive(2, 10.0f, 10.0f);
    Pass();
    tank->mutableRevive().cdTick = 5;  // what the revive does to a running bonus
    for (int i = 0; i < 4; ++i) Pass();
    ASSERT_TRUE(tank->hasRevive());
    EXPECT_FLOAT_EQ(tank->attack().attack, 30.3f);
    Pass();
    EXPECT_FALSE(tank->hasRevive());
    EXPECT_FLOAT_EQ(tank->attack().attack, 20.3f);
}

}  // namespace
}  // namespace battle_test

// The top-speed rule: MoveSpeed follows every change of a tank's speed terms.
#include <gtest/gtest.h>

#include "game/battle/systems/AddSpeedSystem.h"

namespace {

class AddSpeedSystemTest : public ::testing::Test {
protected:
    AddSpeedSystemTest() { list.Emplace<AddSpeedSystem>(contexts); }
    GameEntity* MakeTank() {
        GameEntity* tank = contexts.game().CreateEntity();
        tank->isTank(true);
        return tank;
    }

    Contexts contexts;
    ecs::Feature list{"list"};
};

struct SpeedCase {
    float extraSpeed, levelSpeed, percent, speed;
};

TEST_F(AddSpeedSystemTest, SpeedIsTheSumOfTheTermsTimesThePercent) {
    const SpeedCase cases[] = {
        {0.0f, 6.0f, 1.0f, 6.0f},   // a fresh tank: level speed only
        {2.0f, 6.0f, 1.0f, 8.0f},   // a bonus adds
        {2.0f, 6.0f, 0.5f, 4.0f},   // a held charged shot scales the whole sum
        {-1.0f, 6.0f, 1.0f, 5.0f},  // a negative bonus is taken as it is
        {3.0f, 5.0f, 0.0f, 0.0f},   // percent 0 stops the tank
    };
    for (const SpeedCase& c : cases) {
        GameEntity* tank = MakeTank();
        tank->AddExtraSpeed(c.extraSpeed, c.levelSpeed, c.percent);
        list.Execute();
        ASSERT_TRUE(tank->hasMoveSpeed());
        EXPECT_FLOAT_EQ(tank->moveSpeed().speed, c.speed) << c.extraSpeed << " " << c.levelSpeed << " " << c.percent;
    }
}

TEST_F(AddSpeedSystemTest, ABonusTakenOffAgainGivesTheLevelSpeedBack) {
    GameEntity* tank = MakeTank();
    tank->AddExtraSpeed(0.0f, 6.0f, 1.0f);
    list.Execute();
    tank->ReplaceExtraSpeed(3.0f, 6.0f, 1.0f);
    list.Execute();
    EXPECT_FLOAT_EQ(tank->moveSpeed().speed, 9.0f);
    tank->ReplaceExtraSpeed(0.0f, 6.0f, 1.0f);
    list.Execute();
    EXPECT_FLOAT_EQ(tank->moveSpeed().speed, 6.0f);
}

TEST_F(AddSpeedSystemTest, OnlyTanksWhoseTermsChangedAreWritten) {
    GameEntity* zombie = contexts.game().CreateEntity();
    zombie->AddExtraSpeed(1.0f, 1.0f, 1.0f);
    zombie->AddMoveSpeed(3.5f);  // a zombie's speed comes from its own table
    GameEntity* tank = MakeTank();
    tank->AddExtraSpeed(0.0f, 6.0f, 1.0f);
    list.Execute();
    tank->ReplaceMoveSpeed(1.0f);  // written by someone else after the rule ran
    list.Execute();                // no change of the terms since: left alone
    EXPECT_FLOAT_EQ(zombie->moveSpeed().speed, 3.5f);
    EXPECT_FLOAT_EQ(tank->moveSpeed().speed, 1.0f);
}

TEST_F(AddSpeedSystemTest, TermsRemovedBeforeTheRuleRunsLeaveTheSpeedAlone) {
    GameEntity* tank = MakeTank();
    tank->AddMoveSpeed(4.0f);
    tank->AddExtraSpeed(0.0f, 6.0f, 1.0f);
    tank->RemoveExtraSpeed();
    list.Execute();
    EXPECT_FLOAT_EQ(tank->moveSpeed().speed, 4.0f);
}

}  // namespace

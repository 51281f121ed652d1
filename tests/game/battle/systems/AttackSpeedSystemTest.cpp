// The shot-interval rule: AttackSpeed is the base interval less the rapid-fire buff.
#include <gtest/gtest.h>

#include "game/battle/systems/AttackSpeedSystem.h"

namespace {

class AttackSpeedSystemTest : public ::testing::Test {
protected:
    AttackSpeedSystemTest() { list.Emplace<AttackSpeedSystem>(contexts); }
    GameEntity* MakeTank() {
        GameEntity* tank = contexts.game().CreateEntity();
        tank->isTank(true);
        return tank;
    }

    Contexts contexts;
    ecs::Feature list{"list"};
};

struct IntervalCase {
    float base, buff, interval;
};

TEST_F(AttackSpeedSystemTest, IntervalIsTheBaseLessTheBuffWithNoLowerBound) {
    const IntervalCase cases[] = {
        {0.5f, 0.0f, 0.5f},   // a fresh tank: its first AttackSpeed
        {1.0f, 0.4f, 0.6f},   // rapid fire on
        {0.3f, 0.3f, 0.0f},   // brought to 0
        {0.3f, 0.5f, -0.2f},  // below 0 is passed on as it is
    };
    for (const IntervalCase& c : cases) {
        GameEntity* tank = MakeTank();
        tank->AddMoreAttackSpeed(c.base, c.buff);
        list.Execute();
        ASSERT_TRUE(tank->hasAttackSpeed());
        EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, c.interval) << c.base << " " << c.buff;
    }
}

TEST_F(AttackSpeedSystemTest, RapidFireEndingRestoresTheBaseInterval) {
    GameEntity* tank = MakeTank();
    tank->AddMoreAttackSpeed(1.0f, 0.0f);
    list.Execute();
    tank->ReplaceMoreAttackSpeed(1.0f, 0.4f);
    list.Execute();
    EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, 0.6f);
    tank->ReplaceMoreAttackSpeed(1.0f, 0.0f);
    list.Execute();
    EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, 1.0f);
}

TEST_F(AttackSpeedSystemTest, OnlyTanksAreWrittenAndOnlyWhenTheirIntervalChanged) {
    GameEntity* other = contexts.game().CreateEntity();
    other->AddMoreAttackSpeed(1.0f, 0.0f);
    GameEntity* tank = MakeTank();
    tank->AddMoreAttackSpeed(1.0f, 0.0f);
    list.Execute();
    tank->ReplaceAttackSpeed(2.0f);  // the crate's own write stands until the next change
    list.Execute();
    EXPECT_FALSE(other->hasAttackSpeed());
    EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, 2.0f);
}

}  // namespace

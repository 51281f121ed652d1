// Rebounding and piercing exclude each other: the ability granted last wins, rebound when both
// come in one pass.
#include <gtest/gtest.h>

#include "game/battle/systems/ElasticSystem.h"

namespace {

// Drives ElasticSystem and then ThroughSystem in one list, over tanks that carry both ability
// flags. Each test replaces one or both flags between passes, runs the list once more and reads
// both flags back, so it sees which ability was kept and which one was switched off.
class ElasticSystemTest : public ::testing::Test {
protected:
    ElasticSystemTest() {
        list.Emplace<ElasticSystem>(contexts);
        list.Emplace<ThroughSystem>(contexts);
    }
    GameEntity* MakeTank(bool elastic, bool through) {
        GameEntity* tank = contexts.game().CreateEntity();
        tank->isTank(true);
        tank->AddElastic(elastic);
        tank->AddThrough(through);
        // A pass is run on the starting flags first, so a flag the test replaces later counts as a
        // new grant and is not mixed up with the flags the tank was made with.
        list.Execute();
        return tank;
    }

    Contexts contexts;
    ecs::Feature list{"list"};
};

TEST_F(ElasticSystemTest, TheAbilityGrantedLastWins) {
    GameEntity* piercing = MakeTank(false, true);
    piercing->ReplaceElastic(true);
    list.Execute();
    EXPECT_TRUE(piercing->elastic().elastic);
    EXPECT_FALSE(piercing->through().through);

    GameEntity* rebounding = MakeTank(true, false);
    rebounding->ReplaceThrough(true);
    list.Execute();
    EXPECT_TRUE(rebounding->through().through);
    EXPECT_FALSE(rebounding->elastic().elastic);
}

TEST_F(ElasticSystemTest, BothInOnePassKeepRebound) {
    GameEntity* tank = MakeTank(false, false);
    tank->ReplaceElastic(true);
    tank->ReplaceThrough(true);
    list.Execute();
    EXPECT_TRUE(tank->elastic().elastic);
    EXPECT_FALSE(tank->through().through);
}

}  // namespace

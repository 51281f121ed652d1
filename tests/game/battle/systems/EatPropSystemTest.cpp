// Eating map pick-ups: experience and its one level at most, the tutorial's level, heals that
// land in the same pass, magnets that stack their time, and a pick-up eaten only once.
#include <gtest/gtest.h>

#include "game/battle/systems/EatPropSystem.h"
#include "game/battle/systems/MagnetPropCDSystem.h"
#include "game/battle/systems/UpdateHealthSystem.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/ecs/GameEcs.h"

namespace {

class EatPropSystemTest : public ::testing::Test {
protected:
    EatPropSystemTest() {
        list.Emplace<MagnetPropCDSystem>(contexts);         // 18
        list.Emplace<EatPropSystem>(contexts);              // 21
        list.Emplace<UpdateCurrentHealthSystem>(contexts);  // 87
    }
    ~EatPropSystemTest() override { GlobalPersistanceData::isGuidance = false; }

    GameContext& game() { return contexts.game(); }
    GameEntity* MakeTank(int id, int level = 1, int exp = 0, int need = 50) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddHealth(100);
        tank->AddCurrentHealth(50);
        tank->AddLevel(level);
        tank->AddCurrentExp(exp);
        tank->AddExp(need);
        tank->AddPosition({1, 0, 2});
        return tank;
    }
    GameEntity* MakeExp(float value) {
        GameEntity* prop = game().CreateEntity();
        prop->isPropExp(true);
        prop->AddPropValue(value);
        return prop;
    }
    GameEntity* MakeMagnet(float range, float ticks) {
        GameEntity* prop = game().CreateEntity();
        prop->isPropMagnet(true);
        prop->AddPropValue(range);
        prop->AddHoldOnTime(ticks);
        return prop;
    }
    GameEntity* Touch(GameEntity* prop, GameEntity* tank) {
        GameEntity* contact = game().CreateEntity();
        contact->AddCollision(prop, tank);
        return contact;
    }
    std::vector<GameEntity*> Magnets() {
        std::vector<GameEntity*> out;
        for (GameEntity* e : game().GetGroup(GameMatcher::MagnetGo()).GetEntities<GameEntity>()) out.push_back(e);
        return out;
    }

    Contexts contexts;
    ecs::Feature list{"list"};
};

struct ExpCase {
    int level, exp, need;
    float value;
    int wantLevel, wantExp;
};

TEST_F(EatPropSystemTest, ExperienceGivesOneLevelAtMostAndNoneFromThirty) {
    const ExpCase cases[] = {
        {3, 40, 50, 25, 4, 15},     // over the need: one level, the rest kept
        {3, 40, 50, 70, 4, 60},     // far over: still one level
        {3, 10, 50, 25, 3, 35},     // under the need
        {3, 25, 50, 25, 4, 0},      // exactly the need
        {30, 40, 50, 70, 30, 110},  // top level: the experience adds up past the need
        {2, 0, 50, 2.9f, 2, 2},     // a fraction is dropped
    };
    for (const ExpCase& c : cases) {
        GameEntity* tank = MakeTank(c.level * 100 + c.exp, c.level, c.exp, c.need);
        GameEntity* contact = Touch(MakeExp(c.value), tank);
        list.Execute();
        EXPECT_EQ(tank->level().Level, c.wantLevel) << c.level << " " << c.exp << " +" << c.value;
        EXPECT_EQ(tank->currentExp().value, c.wantExp) << c.level << " " << c.exp << " +" << c.value;
        EXPECT_TRUE(contact->isDestroy());
    }
}

TEST_F(EatPropSystemTest, TheTutorialGivesExactlyOneLevelAndNoExperience) {
    GlobalPersistanceData::isGuidance = true;
    GameEntity* tank = MakeTank(1, 1, 10);
    Touch(MakeExp(1), tank);
    list.Execute();
    EXPECT_EQ(tank->level().Level, 2);
    EXPECT_EQ(tank->currentExp().value, 0);
}

TEST_F(EatPropSystemTest, AHealthPickUpHealsInTheSamePassWithoutAQueueBefore) {
    GameEntity* tank = MakeTank(1);
    ASSERT_FALSE(tank->hasUpdateHealth());
    GameEntity* prop = game().CreateEntity();
    prop->isPropBlood(true);
    prop->AddPropValue(30);
    Touch(prop, tank);
    list.Execute();
    EXPECT_FLOAT_EQ(tank->currentHealth().currentHealth, 80);
    EXPECT_FALSE(prop->isDestroy());  // its view flags it when the flight ends
}

TEST_F(EatPropSystemTest, ASecondMagnetAddsItsTimeAndTakesItsRange) {
    GameEntity* tank = MakeTank(7);
    Touch(MakeMagnet(4, 101), tank);
    list.Execute();  // the new magnet is made after this pass's count-down
    ASSERT_EQ(Magnets().size(), 1u);
    list.Execute();
    EXPECT_FLOAT_EQ(Magnets()[0]->holdOnTime().value, 100);
    Touch(MakeMagnet(6, 300), tank);
    list.Execute();  // counted down to 99 first, then lengthened
    ASSERT_EQ(Magnets().size(), 1u);
    EXPECT_FLOAT_EQ(Magnets()[0]->holdOnTime().value, 399);
    EXPECT_FLOAT_EQ(Magnets()[0]->propValue().value, 6);
    EXPECT_EQ(Magnets()[0]->iD().ID, 7);
}

TEST_F(EatPropSystemTest, AMagnetRunsOutAndIsFlagged) {
    GameEntity* tank = MakeTank(7);
    Touch(MakeMagnet(4, 2), tank);
    list.Execute();
    GameEntity* magnet = Magnets().at(0);
    list.Execute();
    EXPECT_FALSE(magnet->isDestroy());
    list.Execute();
    EXPECT_TRUE(magnet->isDestroy());
}

TEST_F(EatPropSystemTest, APickUpTouchedTwiceInOneStepIsEatenOnce) {
    // Two tanks, and a tank with its own magnet: both contacts come in the same pass.
    GameEntity* a = MakeTank(1, 1, 0, 1000);
    GameEntity* b = MakeTank(2, 1, 0, 1000);
    GameEntity* shared = MakeExp(10);
    GameEntity* first = Touch(shared, a);
    GameEntity* second = Touch(shared, b);
    GameEntity* own = MakeExp(10);
    Touch(own, a);
    Touch(own, a);
    list.Execute();
    EXPECT_EQ(a->currentExp().value + b->currentExp().value, 20);
    EXPECT_EQ(a->currentExp().value, 20);
    EXPECT_TRUE(first->isDestroy());
    EXPECT_TRUE(second->isDestroy());
}

TEST_F(EatPropSystemTest, TheOncePerPassRuleStartsAfreshEveryPass) {
    // The list of pick-ups applied is kept between passes: a stale one would drop a later contact.
    GameEntity* a = MakeTank(1, 1, 0, 1000);
    GameEntity* prop = MakeExp(10);
    Touch(prop, a);
    list.Execute();
    Touch(prop, a);
    list.Execute();
    EXPECT_EQ(a->currentExp().value, 20);
}

TEST_F(EatPropSystemTest, ContactsWithAnythingButALiveTankAreLeft) {
    GameEntity* notTank = game().CreateEntity();
    GameEntity* contact = Touch(MakeExp(10), notTank);
    list.Execute();
    EXPECT_FALSE(contact->isDestroy());
    EXPECT_FALSE(notTank->hasCurrentExp());
}

}  // namespace

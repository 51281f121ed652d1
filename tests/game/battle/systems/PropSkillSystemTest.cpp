// Used props and their timers: the heal, rapid fire on and off, grass patches joining a bush,
// mines laid one per use, and the buffs running out.
#include <gtest/gtest.h>

#include "game/battle/systems/AttackSpeedSystem.h"
#include "game/battle/systems/GrassPropSkillSystem.h"
#include "game/battle/systems/HealthPropSkillSystem.h"
#include "game/battle/systems/MineSkillSystem.h"
#include "game/battle/systems/MoreAttackSkillSystem.h"
#include "game/battle/systems/PropSkillSystem.h"
#include "game/battle/systems/UpdateHealthSystem.h"
#include "game/battle/views/GrassObject.h"
#include "game/ecs/GameEcs.h"

namespace {

// Runs seven prop and timer systems in one Feature over a private Contexts, then reads the
// components left on the entities. Each test puts a prop component on a tank, or a timer on a
// patch, and calls Execute once per tick it wants to pass. The systems run in the order they are
// emplaced, so what an early one sees of a later one's work arrives a pass afterwards. The bush
// ids come from the GrassObject singleton, which outlives a fixture and is therefore cleared
// before and after each test.
class PropSkillSystemTest : public ::testing::Test {
protected:
    PropSkillSystemTest() {
        GrassObject::Instance().Clear();
        list.Emplace<MoreAttackSkillSystem>(contexts);      // 51
        list.Emplace<AttackSpeedSystem>(contexts);          // 52
        list.Emplace<GrassPropSkillSystem>(contexts);       // 84
        list.Emplace<HealthPropSkillSystem>(contexts);      // 85
        list.Emplace<UpdateCurrentHealthSystem>(contexts);  // 87
        list.Emplace<PropSkillSystem>(contexts);            // 88
        list.Emplace<MineSkillSystem>(contexts);            // 91
    }
    ~PropSkillSystemTest() override { GrassObject::Instance().Clear(); }

    GameContext& game() { return contexts.game(); }
    // Starts at 20 of 100 health, so a heal of 30 shows in full without meeting the maximum. The
    // id 5 and the name "five" are what the tests look for on the patches and mines the tank
    // leaves behind.
    GameEntity* MakeTank() {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(5);
        tank->AddName("five");
        tank->AddPosition({3, 0, 4});
        tank->AddHealth(100);
        tank->AddCurrentHealth(20);
        return tank;
    }
    // Returns a copy of the group's members, so the result stays as it was when later passes add
    // entities to the group.
    std::vector<GameEntity*> All(const ecs::Matcher& matcher) {
        std::vector<GameEntity*> out;
        for (GameEntity* e : game().GetGroup(matcher).template GetEntities<GameEntity>()) out.push_back(e);
        return out;
    }

    // Declared before the list so that it is built first and destroyed last: the systems in the
    // list are constructed from it.
    Contexts contexts;
    ecs::Feature list{"list"};
};

TEST_F(PropSkillSystemTest, TheHealthPropHealsOnceInTheSamePass) {
    GameEntity* tank = MakeTank();
    // One pass gives 20 + 30 = 50 and removes the component. The second pass must leave 50, which
    // shows that the heal is not repeated.
    tank->AddHealthPropSkill(true, 30);
    list.Execute();
    EXPECT_FLOAT_EQ(tank->currentHealth().currentHealth, 50);
    EXPECT_FALSE(tank->hasHealthPropSkill());
    list.Execute();
    EXPECT_FLOAT_EQ(tank->currentHealth().currentHealth, 50);
}

TEST_F(PropSkillSystemTest, RapidFireShortensTheIntervalUntilItRunsOut) {
    GameEntity* tank = MakeTank();
    tank->AddMoreAttackSpeed(1.0f, 0.0f);
    list.Execute();
    // Two ticks and a cut of 0.4 s: the first pass gives an interval of 1.0 - 0.4 = 0.6 and leaves
    // one tick, the second uses it up. The interval is checked again only after a third pass,
    // since AttackSpeedSystem runs near the front of the list and a buff cleared behind it reaches
    // it in the next pass.
    tank->AddMoreAttackPropSkill(true, 2, 0.4f);
    list.Execute();  // on, and one tick gone
    EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, 0.6f);
    list.Execute();  // the last tick: the buff is taken back
    EXPECT_FALSE(tank->hasMoreAttackPropSkill());
    EXPECT_FLOAT_EQ(tank->moreAttackSpeed().AttackSpeedBuff, 0.0f);
    list.Execute();
    EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, 1.0f);
}

TEST_F(PropSkillSystemTest, AGrassPatchJoinsTheBushItsTankStandsIn) {
    GameEntity* tank = MakeTank();
    tank->AddInGrass(57);
    tank->AddGrassPropSkill(true, 90);
    list.Execute();
    EXPECT_FALSE(tank->hasGrassPropSkill());
    auto patches = All(GameMatcher::GrassP());
    // An assertion rather than an expectation, because the lines below index the first patch.
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0]->inGrass().id, 57);
    EXPECT_EQ(patches[0]->iD().ID, 5);
    EXPECT_FLOAT_EQ(patches[0]->holdOnTime().value, 90);
    EXPECT_TRUE(patches[0]->isPooled());
}

// Out of a bush (no bush id, or id 0) the patch draws a fresh id from the registry; this world
// has no engine, so the registry must not need one.
TEST_F(PropSkillSystemTest, AGrassPatchOutOfABushDrawsAFreshReservedId) {
    GameEntity* outside = MakeTank();
    GameEntity* onOpenGround = MakeTank();
    onOpenGround->AddInGrass(0);
    outside->AddGrassPropSkill(true, 90);
    onOpenGround->AddGrassPropSkill(true, 90);
    list.Execute();
    auto patches = All(GameMatcher::GrassP());
    ASSERT_EQ(patches.size(), 2u);
    for (GameEntity* patch : patches) {
        const int id = patch->inGrass().id;
        EXPECT_GE(id, GrassObject::kMinID);
        EXPECT_LE(id, GrassObject::kMaxID);
        EXPECT_TRUE(GrassObject::Instance().IsReserved(id)) << id;
    }
    // Both tanks draw in the same pass, so the first id has to be reserved before the second is
    // drawn.
    EXPECT_NE(patches[0]->inGrass().id, patches[1]->inGrass().id);
}

TEST_F(PropSkillSystemTest, AGrassPropThatIsOffStays) {
    GameEntity* tank = MakeTank();
    tank->AddGrassPropSkill(false, 90);
    list.Execute();
    EXPECT_TRUE(tank->hasGrassPropSkill());
    EXPECT_TRUE(All(GameMatcher::GrassP()).empty());
}

TEST_F(PropSkillSystemTest, AMineOfCountTwoNeedsTwoUses) {
    GameEntity* tank = MakeTank();
    // Count 2: the first pass lays one mine and leaves count 1, the second use lays the last one
    // and the component goes.
    tank->AddMinePropSkill(true, 2, 150, 3, 40);
    list.Execute();
    ASSERT_EQ(All(GameMatcher::Mine()).size(), 1u);
    ASSERT_TRUE(tank->hasMinePropSkill());
    EXPECT_EQ(tank->minePropSkill().count, 1);
    list.Execute();  // no new use, no new mine
    EXPECT_EQ(All(GameMatcher::Mine()).size(), 1u);
    // Copied to a local first, so that the arguments do not read from the component being
    // replaced. The values put back are unchanged: the replacement itself is what counts as a new
    // use.
    const MinePropSkillComponent skill = tank->minePropSkill();
    tank->ReplaceMinePropSkill(skill.isOn, skill.count, skill.HoldOnTime, skill.r, skill.hurt);
    list.Execute();
    EXPECT_EQ(All(GameMatcher::Mine()).size(), 2u);
    EXPECT_FALSE(tank->hasMinePropSkill());
    // Either mine will do, since both come from the same tank with the same time, radius and
    // damage.
    GameEntity* mine = All(GameMatcher::Mine())[0];
    EXPECT_EQ(mine->iD().ID, 5);
    EXPECT_EQ(mine->name().name, "five");
    EXPECT_FLOAT_EQ(mine->holdOnTime().value, 150);
    EXPECT_FLOAT_EQ(mine->mineValue().hurtValue, 40);
    EXPECT_FLOAT_EQ(mine->mineValue().r, 3);
}

TEST_F(PropSkillSystemTest, BuffsAndPetrificationRunOut) {
    GameEntity* tank = MakeTank();
    // Different lengths on one tank show that the timers are independent: after one pass
    // petrification has gone from 1 to 0 and is removed, while brambles has gone from 2 to 1 and
    // stays.
    tank->AddBramblesPropSkill(true, 2, 0.5f, 0.5f);
    tank->AddBattlePetrifaction(1);
    list.Execute();
    EXPECT_FALSE(tank->hasBattlePetrifaction());
    EXPECT_TRUE(tank->hasBramblesPropSkill());
    list.Execute();
    EXPECT_FALSE(tank->hasBramblesPropSkill());
}

TEST_F(PropSkillSystemTest, AGrassPatchWithAViewCountsDownAndIsFlagged) {
    GameEntity* patch = game().CreateEntity();
    patch->isGrassP(true);
    // The view component holds an empty reference; its presence is enough for the countdown, so no
    // object is needed. The time goes 2, 1, 0 and the patch is flagged at 0.
    patch->AddViewObject(core::Ref<core::GameObject>{});
    patch->AddHoldOnTime(2);
    list.Execute();
    EXPECT_FLOAT_EQ(patch->holdOnTime().value, 1);
    EXPECT_FALSE(patch->isDestroy());
    list.Execute();
    EXPECT_TRUE(patch->isDestroy());
}

}  // namespace

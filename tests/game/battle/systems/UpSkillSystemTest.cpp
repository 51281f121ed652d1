// Place 3: upgrade requests applied to their tanks from the level's row and the skin, the heal
// queued with the raised maximum, the rapid-fire buff kept apart, flags turned off by the row,
// requests in order, and what is dropped (an unknown ID, a level without a row).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/AttackSpeedSystem.h"
#include "game/battle/systems/UpSkillSystem.h"
#include "game/battle/systems/UpdateHealthSystem.h"

namespace {

// Runs upgrade requests through a short list of systems and checks what they leave on the tank
// entities. A test builds the list, makes tanks, posts requests as input entities and runs a pass.
// The skill system reads each request with its level's table row, and the two systems after it
// turn the result into an attack interval and a current health in the same pass. Entities and
// systems meet in the shared Contexts instance. Tests that edit the table do so first, then call
// UseTables, then Build.
class UpSkillSystemTest : public battle_test::BattleTest {
protected:
    // The order matters: the skill system writes the base interval and queues the heal, and the
    // later two consume them. With the health system first, a heal would miss the single pass the
    // tests run.
    void Build() {
        Contexts& c = Contexts::sharedInstance();
        list.Emplace<UpSkillSystem>(c);
        list.Emplace<AttackSpeedSystem>(c);
        list.Emplace<UpdateCurrentHealthSystem>(c);
    }
    void Pass() {
        list.Execute();
        list.Cleanup();
    }
    // The values here are the left-hand terms of the sums the tests expect. Skin 1001 leaves the
    // row unscaled: Attack ends at 20 + 3 = 23, and a Health upgrade adds a plain 20.
    GameEntity* MakeTank(int id, const std::string& skin = "1001") {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddTankSkinID(skin);
        tank->AddHealth(100);
        tank->AddCurrentHealth(100);
        tank->AddAttack(20);
        tank->AddExtraSpeed(1, 6, 1);
        tank->AddMoreAttackSpeed(0.8f, 0);
        tank->AddShootRange(14);
        tank->AddShellSpeed(30);
        tank->AddBagCount(5);
        tank->AddCrit(5);
        tank->AddAttenuationCoefficient(1.3f);
        tank->AddAttackRange(1.5f);
        // Starts on, as Elastic does, so that a row value of false makes a visible change.
        tank->AddThrough(true);
        tank->AddElastic(true);
        tank->AddShellType(ShellTypeEnum::none);
        tank->AddSkillType(SkillTypeEnum::none);
        return tank;
    }
    InputEntity* Request(int id, SkillType kind, int level = 5) {
        InputEntity* request = input().CreateEntity();
        request->isUpSkill(true);
        // The component takes the level before the ID, while this helper takes the ID first. Both
        // are ints, so a swap would still compile.
        request->AddSkill(level, id, kind);
        return request;
    }
    // Returns a reference into the fixture's tables, so that a test can edit a cell in place. A
    // level that isn't there throws and fails the test at once.
    LogicData& Row(int level) {
        for (LogicData& row : tables->_LogicData)
            if (row.level == std::to_string(level)) return row;
        throw std::runtime_error("no row");
    }

    ecs::Feature list{"list"};
};

// Row 5 of the shipped table: Health 20, Attack 3, MoveSpeed 0.25, AttackSpeed -0.02,
// ShootRange 0.8, ShellSpeed 2, BagCount 1, Crit 2, AttenuationCoefficient 0.05, AttackRange 0.1;
// skin 2001 scales Health 0.9, Attack 0.95, MoveSpeed 1.15, AttackSpeed 0.95, ShootRange 0.95,
// ShellSpeed 1.05 and has BagCount 0.
TEST_F(UpSkillSystemTest, EachKindChangesItsOwnComponentByRowTimesSkin) {
    struct Case {
        SkillType kind;
        // A plain function pointer is enough because the lambdas below capture nothing.
        float (*read)(const GameEntity&);
        float expected;
    };
    // Attack gives 20 + 3 * 0.95 = 22.85 and AttackSpeed 0.8 - 0.02 * 0.95 = 0.781. BagCount gives
    // 5 + 1 = 6 although the skin holds 0 for it, so the skin's value is no factor there; as one
    // it would leave 5.
    const std::vector<Case> cases = {
        {SkillType::Attack, [](const GameEntity& t) { return t.attack().attack; }, 20 + 3 * 0.95f},
        {SkillType::MoveSpeed, [](const GameEntity& t) { return t.extraSpeed().extraSpeed; }, 1 + 0.25f * 1.15f},
        {SkillType::AttackSpeed, [](const GameEntity& t) { return t.moreAttackSpeed().AttackSpeed; },
         0.8f - 0.02f * 0.95f},
        {SkillType::ShootRange, [](const GameEntity& t) { return t.shootRange().shootRange; }, 14 + 0.8f * 0.95f},
        {SkillType::ShellSpeed, [](const GameEntity& t) { return t.shellSpeed().shellSpeed; }, 30 + 2 * 1.05f},
        {SkillType::BagCount, [](const GameEntity& t) { return static_cast<float>(t.bagCount().bagCount); }, 6},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(SkillTypeName(c.kind));
        GameEntity* tank = MakeTank(100, "2001");
        Request(100, c.kind);
        Pass();
        EXPECT_FLOAT_EQ(c.read(*tank), c.expected);
        // The next case reuses ID 100, and a request acts on tanks by ID, so the old tank has to
        // go first.
        tank->Destroy();
    }
}

// Both fields are checked in each case, so a shell kind must leave the skill at none and an active
// skill must leave the shell at none.
TEST_F(UpSkillSystemTest, ShellKindsAndActiveSkillsAreSet) {
    struct Case {
        SkillType kind;
        ShellTypeEnum shell;
        SkillTypeEnum skill;
    };
    const std::vector<Case> cases = {
        {SkillType::Missile, ShellTypeEnum::DaoDan, SkillTypeEnum::none},
        {SkillType::Shell, ShellTypeEnum::PaoDan, SkillTypeEnum::none},
        {SkillType::Shotgun, ShellTypeEnum::SanDan, SkillTypeEnum::none},
        {SkillType::speedUp, ShellTypeEnum::none, SkillTypeEnum::SpeedUp},
        {SkillType::Shield, ShellTypeEnum::none, SkillTypeEnum::Shield},
        {SkillType::Charge, ShellTypeEnum::none, SkillTypeEnum::Charge},
        {SkillType::xuliFire, ShellTypeEnum::none, SkillTypeEnum::xuliFire},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(SkillTypeName(c.kind));
        GameEntity* tank = MakeTank(100);
        Request(100, c.kind, 31);  // needs no row (there is none for 31)
        Pass();
        EXPECT_EQ(tank->shellType().shelltype, c.shell);
        EXPECT_EQ(tank->skillType().skill, c.skill);
        tank->Destroy();
    }
    // Level 31 has no row, so an empty error list shows that these kinds never ask for one.
    EXPECT_TRUE(errors().empty());
}

TEST_F(UpSkillSystemTest, HealthRaisesMaximumAndCurrentByTheSameAmount) {
    Build();
    GameEntity* tank = MakeTank(100, "2001");
    // Half health keeps the cap out of the sum: the maximum becomes 118 and the current 68. A heal
    // to full would show 118 instead.
    tank->ReplaceCurrentHealth(50);
    Request(100, SkillType::Health);
    Pass();
    EXPECT_FLOAT_EQ(tank->health().Health, 100 + 20 * 0.9f);
    EXPECT_FLOAT_EQ(tank->currentHealth().currentHealth, 50 + 20 * 0.9f);
}

TEST_F(UpSkillSystemTest, TwoRequestsInOnePassApplyInOrderAndQueueTwoHeals) {
    // Alone, so the queue is seen before the health place applies it.
    ecs::Feature only{"only"};
    only.Emplace<UpSkillSystem>(Contexts::sharedInstance());
    GameEntity* tank = MakeTank(100);
    // The first sets a shell kind, the second another: the last one wins.
    Request(100, SkillType::Missile);
    Request(100, SkillType::Shotgun);
    Request(100, SkillType::Health);
    // Each request raises the maximum by the row's 20, from 100 to 120 to 140, and queues its own
    // item of 20. The two are not merged into one item of 40.
    Request(100, SkillType::Health);
    only.Execute();
    EXPECT_EQ(tank->shellType().shelltype, ShellTypeEnum::SanDan);
    ASSERT_TRUE(tank->hasUpdateHealth());
    ASSERT_EQ(tank->updateHealth().updateHealthList->size(), 2u);
    for (const UpdateHealthObject& item : *tank->updateHealth().updateHealthList) {
        EXPECT_FLOAT_EQ(item.health, 20);
        EXPECT_EQ(item.updateType, UpdateHealthType::upLevelAddHealth);
        // An upgrade has no attacker, so the ID stays 0.
        EXPECT_EQ(item.attackID, 0);
    }
    EXPECT_FLOAT_EQ(tank->health().Health, 140);
}

// The component holds the base interval and the buff as separate numbers, and the upgrade may
// touch only the base: 0.8 - 0.02 = 0.78.
TEST_F(UpSkillSystemTest, AttackSpeedKeepsTheRapidFireBuffApart) {
    Build();
    GameEntity* tank = MakeTank(100);
    tank->ReplaceMoreAttackSpeed(0.8f, 0.3f);  // rapid fire running
    Request(100, SkillType::AttackSpeed);
    Pass();
    EXPECT_FLOAT_EQ(tank->moreAttackSpeed().AttackSpeedBuff, 0.3f);
    // The working interval is base minus buff, 0.78 - 0.3 = 0.48.
    EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, 0.78f - 0.3f);
    // The prop ends: the interval is the upgraded base.
    tank->ReplaceMoreAttackSpeed(tank->moreAttackSpeed().AttackSpeed, 0);
    // No new request is posted. This pass only lets the attack speed system work out the interval
    // again from the changed component.
    Pass();
    EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, 0.78f);
}

TEST_F(UpSkillSystemTest, ThroughAndElasticTakeTheRowsValueEvenWhenItTurnsThemOff) {
    Row(5).Through = "false";
    Row(5).Elastic = "false";
    Row(6).Through = "true";
    // Comes after the row edits and before Build, so that the systems work with the edited rows.
    UseTables();
    Build();
    GameEntity* tank = MakeTank(100);
    Request(100, SkillType::Through);
    Request(100, SkillType::Elastic);
    Pass();
    EXPECT_FALSE(tank->through().through);
    EXPECT_FALSE(tank->elastic().elastic);
    // Level 6 turns the flag on again after level 5 turned it off, so the row's value replaces the
    // old one and is not merged with it.
    Request(100, SkillType::Through, 6);
    Pass();
    EXPECT_TRUE(tank->through().through);
}

TEST_F(UpSkillSystemTest, EveryRequestIsRemovedAndOnlyItsTankChanges) {
    Build();
    GameEntity* mine = MakeTank(100);
    GameEntity* other = MakeTank(101);
    // No tank has this ID. The request must still be retired, and without an error, or it would
    // stay among the inputs.
    InputEntity* unknown = Request(999, SkillType::Attack);
    InputEntity* known = Request(100, SkillType::Attack);
    Pass();
    EXPECT_TRUE(unknown->isInputDestroy());
    EXPECT_TRUE(known->isInputDestroy());
    EXPECT_FLOAT_EQ(mine->attack().attack, 23);
    EXPECT_FLOAT_EQ(other->attack().attack, 20);
    EXPECT_TRUE(errors().empty());
}

// A level without a row (or with an unreadable cell) skips the kinds that need it, reports once
// per request, and the request still goes.
TEST_F(UpSkillSystemTest, ALevelWithoutARowSkipsTheStatWithOneReport) {
    // The row exists but this cell is no number, which has to end like a missing row: no change
    // and one report.
    Row(7).Attack = "lots";
    UseTables();
    Build();
    GameEntity* tank = MakeTank(100);
    MakeTank(100);  // a second tank of the same ID: still one report
    InputEntity* noRow = Request(100, SkillType::Health, 31);
    InputEntity* badCell = Request(100, SkillType::Attack, 7);
    InputEntity* noNeed = Request(100, SkillType::Shield, 31);
    Pass();
    EXPECT_FLOAT_EQ(tank->health().Health, 100);
    EXPECT_FLOAT_EQ(tank->attack().attack, 20);
    EXPECT_EQ(tank->skillType().skill, SkillTypeEnum::Shield);
    // The heal is dropped together with the raise of the maximum, so the two can't drift apart.
    EXPECT_FALSE(tank->hasUpdateHealth());
    EXPECT_TRUE(noRow->isInputDestroy() && badCell->isInputDestroy() && noNeed->isInputDestroy());
    // Three requests give two reports, in request order. Shield needs no row, so its level 31 goes
    // unreported.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("level row 31"), std::string::npos);
    EXPECT_NE(errors()[1].find("level row 7"), std::string::npos);
}

}  // namespace

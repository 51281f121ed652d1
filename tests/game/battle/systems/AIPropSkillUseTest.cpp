// The computer tanks' props, skills and zone: what each decision spends from the slot, the mine
// kept across escapes, the shield's angle and timing, the dash's clear line, the follow releases,
// the zone status and the retreat that overrides an escape, and nothing of the zone elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/systems/AIFixture.h"
#include "game/battle/systems/AIPropSkillUse.h"
#include "game/battle/systems/MineSkillSystem.h"

namespace {

using battle_test::kMe;
using core::Vector3;
using Situation = AIPropSkillUse::Situation;
using Mode = GlobalPersistanceData::GameMode;

// Checks what computer tanks do with their prop slot, their skill and the shrinking zone. Most
// tests call one step of AIPropSkillUse directly on a prepared tank and read the traces it leaves:
// effect components, the slot, the skill button or the zone status. The retreat tests go through
// Think instead, because there the order of the brain's decisions matters. Scenes reuse the same
// tank ID, so tests with many rows remove the old tank before the next one.
class AIPropSkillUseTest : public battle_test::AITest {
protected:
    void Use(GameEntity& tank, Situation situation) {
        switch (situation) {
            case Situation::escape:
                steps.aiUseSkillEscape(tank);
                break;
            case Situation::follow:
                steps.aiUseSkillFollow(tank);
                break;
            case Situation::attack:
                steps.aiUseSkillAttack(tank);
                break;
        }
    }
    // The effect components the tank carries now, by name.
    static std::string Effects(const GameEntity& t) {
        // The order of these checks fixes the order of the names, and each name ends in a space,
        // so expected strings must be written as "health " and not "health".
        std::string out;
        if (t.hasHealthPropSkill()) out += "health ";
        if (t.hasGrassPropSkill()) out += "grass ";
        if (t.hasMinePropSkill()) out += "mine ";
        if (t.hasBramblesPropSkill()) out += "brambles ";
        if (t.hasMoreAttackPropSkill()) out += "moreAttack ";
        if (t.hasBattlePetrifaction()) out += "petrifaction ";
        return out;
    }
    static bool Empty(const GameEntity& t) {
        const HaveWhichPropTypeComponent& slot = t.haveWhichPropType();
        // Emptying also sets type to true, even when the slot held a drop with type false. A slot
        // with both kinds at none but type false does not count as empty.
        return slot.type && slot.propsType == PropsModleType::none && slot.battlePropType == BattlePropType::none;
    }
    static bool Released(const GameEntity& t) {
        // SkilledTank starts the button at None, so Up can only mean that a step let it go.
        return t.hasSkillPutDown() && t.skillPutDown().skillPutDowntype == SkillPutDownType::Up;
    }
    GameEntity* SkilledTank(SkillTypeEnum skill, Vector3 at = {}) {
        GameEntity* tank = MakeTank(kMe, at);
        tank->AddSkillType(skill);
        tank->AddSkillPutDown(SkillPutDownType::None);
        // The shield step releases nothing while this switch is off, so it is on from the start
        // and a test that needs it off clears it.
        Brain(tank).useSkill = true;
        return tank;
    }
    // A shell of `owner` at `at`, flying along the yaw `yaw` at `speed`.
    GameEntity* Shell(int owner, Vector3 at, float yaw, float speed) {
        GameEntity* shell = game().CreateEntity();
        // The shell carries its owner's ID, not one of its own. That is how the shield step can
        // tell the tank's own shells from foreign ones.
        shell->AddID(owner);
        shell->AddPosition(at);
        shell->AddRotation(core::Quaternion::Euler(0, yaw, 0));
        shell->AddCurrentSpeed(speed);
        // The position is given twice, to the component and to the view, and both must agree: the
        // collider is what a query finds, the component is what the entity reports.
        EntityLinkExtension::LinkEntity(Object("shell", layers().ShellLayer, at, 0.2f, true), shell);
        return shell;
    }
    GameEntity* Zone(Vector3 point, Vector3 willPoint, float length, float holdOnTime) {
        GameEntity* zone = game().CreateEntity();
        zone->isBattle(true);
        // The current radius is length and the next one half of it; the two centres are passed
        // separately, so a test can move the next zone away from the current one.
        zone->AddBattleValue(true, point, willPoint, length, length / 2);
        zone->AddBattleComfigure(1, length, 0, holdOnTime, 0, 0, 0, 0);
        return zone;
    }

    // Called directly by the tests. The brain from the fixture runs its own steps, so a test using
    // Think does not pass through this object.
    AIPropSkillUse steps{Contexts::sharedInstance()};
};

TEST_F(AIPropSkillUseTest, EachDecisionSpendsTheSlotByItsTable) {
    struct Case {
        Situation situation;
        bool model;
        PropsModleType kind;
        BattlePropType drop;
        std::string effects;
        bool emptied;
    };
    using P = PropsModleType;
    using B = BattlePropType;
    // With model true the kind decides, with model false the drop does. Three groups stand out: a
    // mine stays in the slot after one escape, following or attacking leaves it untouched, and
    // following spends grass without any effect. The last row starts with an empty slot and must
    // leave it so.
    const std::vector<Case> cases = {
        {Situation::escape, true, P::Health, B::none, "health ", true},
        {Situation::escape, true, P::Grass, B::none, "grass ", true},
        {Situation::escape, true, P::Mine, B::none, "mine ", false},
        {Situation::escape, true, P::Brambles, B::none, "brambles ", true},
        {Situation::escape, true, P::MoreAttack, B::none, "moreAttack ", true},
        {Situation::follow, true, P::Health, B::none, "health ", true},
        {Situation::follow, true, P::Grass, B::none, "", true},
        {Situation::follow, true, P::Mine, B::none, "", false},
        {Situation::follow, true, P::Brambles, B::none, "brambles ", true},
        {Situation::follow, true, P::MoreAttack, B::none, "moreAttack ", true},
        {Situation::attack, true, P::Health, B::none, "health ", true},
        {Situation::attack, true, P::Grass, B::none, "grass ", true},
        {Situation::attack, true, P::Mine, B::none, "", false},
        {Situation::attack, true, P::Brambles, B::none, "brambles ", true},
        {Situation::attack, true, P::MoreAttack, B::none, "moreAttack ", true},
        {Situation::escape, false, P::none, B::grass, "grass ", true},
        {Situation::follow, false, P::none, B::blood, "health ", true},
        {Situation::attack, false, P::none, B::moreAttack, "moreAttack ", true},
        {Situation::follow, false, P::none, B::petrifaction, "petrifaction ", true},
        {Situation::attack, true, P::none, B::none, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.situation) << " model " << c.model << " kind "
                                        << static_cast<int>(c.kind) << " drop " << static_cast<int>(c.drop));
        GameEntity* tank = MakeTank(kMe, {});
        tank->AddHaveWhichPropType(c.kind, c.model, c.drop);
        Use(*tank, c.situation);
        EXPECT_EQ(Effects(*tank), c.effects);
        EXPECT_EQ(Empty(*tank), c.emptied);
        // Every row makes a tank with the same ID, so the old one and its collider must go before
        // the next row.
        Clear();
    }
}

TEST_F(AIPropSkillUseTest, TheEffectsCarryTheRowsValues) {
    GameEntity* tank = MakeTank(kMe, {});
    tank->AddHaveWhichPropType(PropsModleType::Mine, true, BattlePropType::none);
    steps.aiUseSkillEscape(*tank);
    const MinePropSkillComponent& mine = tank->minePropSkill();
    // Row "num1": HoldOnTime 20 s, Count 3, r 3, hurt 35.
    EXPECT_TRUE(mine.isOn);
    EXPECT_EQ(mine.count, 3);
    // The row's seconds are multiplied by 30 on the way into the component: 20 x 30 = 600.
    EXPECT_FLOAT_EQ(mine.HoldOnTime, 20.0f * 30);
    EXPECT_FLOAT_EQ(mine.r, 3);
    EXPECT_FLOAT_EQ(mine.hurt, 35);
}

// Count 3: one mine on each of three escape thinks; the third empties the slot.
TEST_F(AIPropSkillUseTest, AMineModelOfThreeCoversThreeEscapes) {
    // The escape step alone lays no mine; it sets up the skill component, and this system turns it
    // into a mine entity. Both must run, in that order, for one escape to count.
    ecs::Feature layer{"mines"};
    layer.Emplace<MineSkillSystem>(Contexts::sharedInstance());
    GameEntity* tank = MakeTank(kMe, {});
    tank->AddHaveWhichPropType(PropsModleType::Mine, true, BattlePropType::none);
    const auto mines = [&] { return game().GetGroup(GameMatcher::Mine()).Count(); };
    for (int escape = 1; escape <= 3; ++escape) {
        SCOPED_TRACE(escape);
        // Stops the test at once if the slot ran out early, since the next escape would then have
        // nothing to spend and the later counts would mislead.
        ASSERT_FALSE(Empty(*tank));
        steps.aiUseSkillEscape(*tank);
        layer.Execute();
        EXPECT_EQ(mines(), escape);
        EXPECT_EQ(Empty(*tank), escape == 3);
    }
    // The skill component goes together with the last mine, so a fourth escape could not draw on a
    // leftover.
    EXPECT_FALSE(tank->hasMinePropSkill());
}

TEST_F(AIPropSkillUseTest, AHealthModelIsDrunkOnTheWayToAPickUp) {
    GameEntity* tank = MakeTank(kMe, {});
    tank->AddHaveWhichPropType(PropsModleType::Health, true, BattlePropType::none);
    steps.useHealthProp(*tank);
    EXPECT_EQ(Effects(*tank), "health ");
    EXPECT_TRUE(tank->healthPropSkill().isOn);
    EXPECT_TRUE(Empty(*tank));
    // Anything else in the slot is left for the decision.
    GameEntity* other = MakeTank(kMe + 1, {50, 0, 0});
    other->AddHaveWhichPropType(PropsModleType::Grass, true, BattlePropType::none);
    steps.useHealthProp(*other);
    // Grass would give an effect in an escape or an attack, so an empty result shows that this
    // step looks at health alone.
    EXPECT_EQ(Effects(*other), "");
    EXPECT_EQ(other->haveWhichPropType().propsType, PropsModleType::Grass);
}

// Shell speed 15 and tick 9: it flies 4.5 until the next think.
TEST_F(AIPropSkillUseTest, TheShieldRisesForAShellAimedAtTheTankBeyondOneThinksFlight) {
    struct Case {
        float yaw;  // off the straight line to the tank
        float distance;
        bool raised;
    };
    // The angle limit lies between 9 and 11 degrees on either side. The distance limit is 15 x 9 /
    // 30 = 4.5: a shell at 4 arrives before the next think and is let through, one at 4.6 raises
    // the shield.
    const std::vector<Case> cases = {
        {0, 8, true}, {9, 8, true}, {-9, 8, true}, {11, 8, false}, {-11, 8, false}, {0, 4, false}, {0, 4.6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " distance " << c.distance);
        GameEntity* tank = SkilledTank(SkillTypeEnum::Shield);
        Shell(kMe + 1, {0, 0, -c.distance}, c.yaw, 15);  // heading +z is straight at the tank
        steps.shield(*tank);
        EXPECT_EQ(Released(*tank), c.raised);
        Clear();
    }
}

TEST_F(AIPropSkillUseTest, TheShieldHearsOnlyTheNearestForeignShellAndNeedsItsSwitch) {
    GameEntity* tank = SkilledTank(SkillTypeEnum::Shield);
    Shell(kMe, {0, 0, -6}, 0, 15);       // its own: skipped
    // At 7 this is the nearest shell once the tank's own at 6 is skipped. Its yaw of 90 takes it
    // sideways, and the step stops there without trying the aimed one at 9.
    Shell(kMe + 1, {0, 0, -7}, 90, 15);  // nearest foreign one flies past
    Shell(kMe + 2, {0, 0, -9}, 0, 15);   // farther one aimed: not heard
    steps.shield(*tank);
    EXPECT_FALSE(Released(*tank));
    Clear();

    // Clear destroyed the first tank, so the pointer has to be set anew before it is used.
    tank = SkilledTank(SkillTypeEnum::Shield);
    // Distance 8 and yaw 0 raised the shield in the previous test, so in both checks below only
    // the switch or the skill can hold it back.
    Shell(kMe + 1, {0, 0, -8}, 0, 15);
    Brain(tank).useSkill = false;
    steps.shield(*tank);
    EXPECT_FALSE(Released(*tank));
    tank->ReplaceSkillType(SkillTypeEnum::SpeedUp);
    Brain(tank).useSkill = true;
    steps.shield(*tank);
    EXPECT_FALSE(Released(*tank)) << "no shield skill";
}

TEST_F(AIPropSkillUseTest, FollowReleasesBySkill) {
    enum class Between { nothing, wall, tank };
    struct Case {
        SkillTypeEnum skill;
        Between between;
        float targetSpeed;
        bool released;
    };
    // SpeedUp goes off even behind a wall, while Charge needs a free line to the target. The
    // xuliFire rows depend on the target's speed: 0 and 1 release, 1.5 does not. Shield and none
    // are never released by following.
    const std::vector<Case> cases = {
        {SkillTypeEnum::SpeedUp, Between::wall, 5, true},         {SkillTypeEnum::Charge, Between::nothing, 5, true},
        {SkillTypeEnum::Charge, Between::wall, 5, false},         {SkillTypeEnum::Charge, Between::tank, 5, false},
        {SkillTypeEnum::xuliFire, Between::nothing, 1, true},     {SkillTypeEnum::xuliFire, Between::nothing, 0, true},
        {SkillTypeEnum::xuliFire, Between::nothing, 1.5f, false}, {SkillTypeEnum::Shield, Between::nothing, 0, false},
        {SkillTypeEnum::none, Between::nothing, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << static_cast<int>(c.skill) << " between "
                                        << static_cast<int>(c.between) << " speed " << c.targetSpeed);
        GameEntity* tank = SkilledTank(c.skill);
        // The target stands at 10 and obstacles at 5, halfway along the line. The target has a
        // collider on the tank layer too, yet the open Charge row must release, so the target does
        // not block its own line.
        GameEntity* target = MakeTank(kMe + 1, {10, 0, 0}, false);
        // MakeTank adds no speed, and the xuliFire rows need one to compare.
        target->AddCurrentSpeed(c.targetSpeed);
        if (c.between == Between::wall) {
            // A sphere from Object is used here, not a box from Wall, because Clear removes it; a
            // leftover wall would block the Charge rows that follow.
            core::GameObject* wall = Object("wall", layers().SceneLayer, {5, 0, 0});
            (void)wall;
        }
        if (c.between == Between::tank) MakeTank(kMe + 2, {5, 0, 0}, false);
        steps.followSkill(*tank, *target);
        EXPECT_EQ(Released(*tank), c.released);
        Clear();
    }
}

TEST_F(AIPropSkillUseTest, TheZoneStatusByTheCurrentRadiusAroundBothCentres) {
    GlobalPersistanceData::CurrentGameMode = Mode::MidLevel;
    // Radius 40 around the origin, with the next centre 30 along x. The next radius is stored as
    // 20, but the rows show that it plays no part in the status.
    Zone({0, 0, 0}, {30, 0, 0}, 40, 100);
    struct Case {
        Vector3 at;
        AIStatusInBattle status;
    };
    // The point (5, 0, 0) lies 25 from the next centre: outside 20 but inside 40, so it counts as
    // in the next zone. At (-10, 0, 0) the distance is exactly 40, and as with the current zone
    // the edge is out.
    const std::vector<Case> cases = {
        {{-45, 0, 0}, AIStatusInBattle::outSafeArea},
        {{0, 0, 40}, AIStatusInBattle::outSafeArea},  // on the edge is out
        {{-20, 0, 0}, AIStatusInBattle::inSafeArea},  // 50 from the next centre
        {{-10, 0, 0}, AIStatusInBattle::inSafeArea},  // 40 from it: the current radius, out of it
        {{5, 0, 0}, AIStatusInBattle::inNextSafeArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        GameEntity* tank = MakeTank(kMe, c.at);
        tank->AddAIStatusInBattle(AIStatusInBattle::none);
        steps.setBattleAIStatus(*tank);
        EXPECT_EQ(tank->aIStatusInBattle().value, c.status);
        // Only the tank is removed, because Clear would also destroy the zone that all the rows
        // share.
        tank->Destroy();
    }
}

// Through the brain: a tank in the current zone but outside the next one, with 10 passes of hold
// left and X = 30, runs for the next centre although it chose to escape a stronger tank.
TEST_F(AIPropSkillUseTest, TheRetreatOverridesAnEscape) {
    GlobalPersistanceData::CurrentGameMode = Mode::MidLevel;
    // The tank is 0 from the current centre and 150 from the next, with a radius of 100, so it is
    // in the current zone only. The hold of 10 is below X = 30, which starts the retreat.
    Zone({0, 0, 0}, {150, 0, 0}, 100, 10);
    GameEntity* tank = MakeTank(kMe, {0, 0, 0});
    tank->AddAIStatusInBattle(AIStatusInBattle::none);
    Brain(tank).X = 30;
    Brain(tank).Y = 5;
    // The score is (1 - 4 / 10) + 0 + (1 - 5) = -3.4, far below -0.1, so without the zone the tank
    // would flee.
    MakeTank(kMe + 1, {4, 0, 0}, false, 100, 5);  // stronger: a threat
    Think(tank);
    EXPECT_EQ(tank->aIStatusInBattle().value, AIStatusInBattle::inSafeArea);
    EXPECT_EQ(Action(tank), AIActionType::gotoRandomPosition);
    EXPECT_LE(Vector3::Distance(TargetPoint(tank), {150, 0, 0}), 5.0f);

    // With more hold time left the escape stands.
    Clear();
    // The same scene with a hold of 40, now above X = 30. The old zone went with Clear, so this is
    // the only one.
    Zone({0, 0, 0}, {150, 0, 0}, 100, 40);
    tank = MakeTank(kMe, {0, 0, 0});
    tank->AddAIStatusInBattle(AIStatusInBattle::none);
    Brain(tank).X = 30;
    MakeTank(kMe + 1, {4, 0, 0}, false, 100, 5);
    Think(tank);
    EXPECT_EQ(Action(tank), AIActionType::escape);
}

TEST_F(AIPropSkillUseTest, OutsideTheWildernessTheStatusStaysNoneAndNoRetreat) {
    for (Mode mode : {Mode::Endless, Mode::HighLevel}) {
        SCOPED_TRACE(static_cast<int>(mode));
        GlobalPersistanceData::CurrentGameMode = mode;
        // The hold of 10 against X = 30 would bring on the retreat in MidLevel, so the mode alone
        // must prevent it.
        Zone({0, 0, 0}, {150, 0, 0}, 100, 10);
        GameEntity* tank = MakeTank(kMe, {0, 0, 0});
        tank->AddAIStatusInBattle(AIStatusInBattle::none);
        Brain(tank).X = 30;
        MakeTank(kMe + 1, {4, 0, 0}, false, 100, 5);
        Think(tank);
        // Both steps are also called directly after the think, which shows that they check the
        // mode themselves and do not depend on the brain to skip them.
        steps.setBattleAIStatus(*tank);
        steps.AIInBattle(*tank);
        EXPECT_EQ(tank->aIStatusInBattle().value, AIStatusInBattle::none);
        EXPECT_EQ(Action(tank), AIActionType::escape);
        Clear();
    }
}

}  // namespace

// Place 46: a chosen skill makes the tank's one skill input afresh, at the player's saved level
// for the player's tank and level 1 for the others; choosing none keeps what there is.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/battle/systems/SelectSkillSystem.h"
#include "game/battle/systems/SkillFixture.h"

namespace battle_test {
namespace {

// Runs SelectSkillSystem alone and inspects the skill inputs it makes when a tank's skill type is
// replaced. A test sets the type on the game entity, runs a pass and finds the inputs by the
// tank's id. An input that has been superseded is only flagged here, not removed, so the lookup
// skips flagged ones unless told otherwise, and a test that goes through several skills destroys
// them itself.
class SelectSkillTest : public SkillTest {
protected:
    SelectSkillTest() { list.Emplace<SelectSkillSystem>(Contexts::sharedInstance()); }
    void Pass() {
        list.Execute();
        list.Cleanup();
    }
    // With live false the flagged inputs are returned too. The result is a separate vector, so a
    // caller may destroy entities while looping over it.
    std::vector<InputEntity*> InputsOf(int id, bool live = true) {
        std::vector<InputEntity*> found;
        for (InputEntity* in : input().GetGroup(InputMatcher::InputSkill()).GetEntities<InputEntity>())
            if (in->inputID().id == id && (!live || !in->isInputDestroy())) found.push_back(in);
        return found;
    }

    ecs::Feature list{"select"};
};

TEST_F(SelectSkillTest, EachSkillGetsItsInputWithItsLevel) {
    // Ties each skill to the flag its input must carry. Charged marks the skill whose input also
    // has a shot count and a charge time; the others must have neither.
    struct Case {
        SkillTypeEnum skill;
        bool (InputEntity::*flag)() const;
        bool charged;
    };
    const Case cases[] = {
        {SkillTypeEnum::xuliFire, &InputEntity::isInputxuliFire, true},
        {SkillTypeEnum::SpeedUp, &InputEntity::isInputSpeedUpSkill, false},
        {SkillTypeEnum::Shield, &InputEntity::isInputShieldSkill, false},
        {SkillTypeEnum::Charge, &InputEntity::isInputChargeSkill, false},
    };
    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    // Level 4 differs from the fixed level 1, so the checks can tell a level read from the profile
    // from the default one.
    for (const Case& c : cases) profile.SkillDataDict.at(c.skill)->SkillLevel.SetValue(4);
    GameEntity* mine = MakeTank(1);
    GameEntity* other = MakeTank(100, true);
    // Lets anything set off by making the tanks finish before the first choice is counted.
    Pass();
    for (const Case& c : cases) {
        mine->ReplaceSkillType(c.skill);
        other->ReplaceSkillType(c.skill);
        Pass();
        // Tank 1 is the player's and takes the saved level 4; tank 100 gets level 1 for the same
        // skill.
        for (const auto& [id, level] : {std::pair{1, 4}, std::pair{100, 1}}) {
            const std::vector<InputEntity*> inputs = InputsOf(id);
            ASSERT_EQ(inputs.size(), 1u) << static_cast<int>(c.skill);
            InputEntity* in = inputs[0];
            EXPECT_TRUE((in->*c.flag)()) << static_cast<int>(c.skill);
            EXPECT_EQ(in->level().level, level) << id;
            EXPECT_EQ(in->coolDown().tick, 0);
            EXPECT_EQ(in->hasInputCount(), c.charged);
            EXPECT_EQ(in->hasxuliTime(), c.charged);
            if (c.charged) {
                EXPECT_EQ(in->inputCount().value, 0);
                EXPECT_EQ(in->xuliTime().time, 0);
                EXPECT_EQ(in->xuliTime().i, 0);
            }
        }
        // From the second skill on, the previous input is still there with its flag set. It is
        // destroyed by hand because this list has no system that does so.
        for (InputEntity* in : InputsOf(1, false))
            if (in->isInputDestroy()) in->Destroy();
        for (InputEntity* in : InputsOf(100, false))
            if (in->isInputDestroy()) in->Destroy();
    }
}

TEST_F(SelectSkillTest, PickingTheSameSkillAgainStartsTheCooldownAgain) {
    GameEntity* tank = MakeTank(1);
    tank->ReplaceSkillType(SkillTypeEnum::Shield);
    Pass();
    InputEntity* first = InputsOf(1)[0];
    // A cooldown of 200 on the old input makes the 0 read at the end proof of a new input rather
    // than a kept one.
    first->ReplaceCoolDown(200);
    tank->ReplaceSkillType(SkillTypeEnum::Shield);
    Pass();
    EXPECT_TRUE(first->isInputDestroy());
    ASSERT_EQ(InputsOf(1).size(), 1u);
    EXPECT_EQ(InputsOf(1)[0]->coolDown().tick, 0);
}

TEST_F(SelectSkillTest, NoneKeepsTheEarlierInput) {
    GameEntity* tank = MakeTank(100, true);
    tank->ReplaceSkillType(SkillTypeEnum::SpeedUp);
    Pass();
    tank->ReplaceSkillType(SkillTypeEnum::none);
    Pass();
    // Exactly one live input, still the SpeedUp one: choosing none neither flags it nor adds
    // another.
    ASSERT_EQ(InputsOf(100).size(), 1u);
    EXPECT_TRUE(InputsOf(100)[0]->isInputSpeedUpSkill());
}

}  // namespace
}  // namespace battle_test

// The pick-up entity systems pressed by hand: what each kind carries, the cap with touched
// pick-ups still counted, the origin when the sampler gives up, a missing row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/CreateBloodEntitySystem.h"
#include "game/frame/FPSCtrl.h"

namespace {

using battle_test::BattleTest;

// Presses input pacers by hand and checks the pick-up entities that nine creation systems make in
// response. The constructor fills one table row per kind, puts the tables to use and adds the
// systems; Press then sets a pacer's PutDownOn and runs the list, and All collects the entities
// carrying a kind's flag. No view system is in the list, so the tests deal with entities alone.
// The constructor sets the map number, the ground probe and the tables anew for each test, which
// lets a test overwrite them.
class PickUpEntityTest : public BattleTest {
protected:
    PickUpEntityTest() {
        // Selects the rows below; both key forms, 1 and num1, belong to map number 1.
        MyInfoData::num = 1;
        // An empty result means the probe hit nothing, so every sampled point counts as free.
        RandomPosition::SetDownCast([](core::Vector3, float, float) { return std::optional<float>{}; });
        // This row gives each pick-up the value 40 and allows two at a time, which the cap test
        // depends on.
        tables->_BloodConfigure = {{"1", "3", "2", "8", "2", "40"}};
        tables->_ExpConfigure = {{"1", "3", "9", "3", "10", "2"}};
        tables->_MExpConfigure = {{"1", "3", "9", "3", "10", "10"}};
        tables->_Magnet = {{"1", "2", "4", "20", "1", "12", "8.5"}};
        tables->_PropsModleHealth = {{"num1", "60.5", "3", "20", "1"}};
        tables->_PropsModleGrass = {{"num1", "7", "2", "25", "1"}};
        // The mine's expected values 15, 2, 4.5 and 80 all differ, so reading them from the wrong
        // columns makes the mine case fail.
        tables->_PropsModleMine = {{"num1", "15", "2", "3", "20", "1", "4.5", "80"}};
        tables->_PropsModleBrambles = {{"num1", "10", "0.5", "0.25", "3", "20", "1"}};
        tables->_PropsModleMoreAttack = {{"num1", "6", "0.4", "3", "20", "1"}};
        UseTables();
        list.Emplace<CreateBloodEntitySystem>(Contexts::sharedInstance());
        list.Emplace<CreateExpEntitySystem>(Contexts::sharedInstance());
        list.Emplace<CreateMExpEntitySystem>(Contexts::sharedInstance());
        list.Emplace<CreateMagnetEntitySystem>(Contexts::sharedInstance());
        list.Emplace<CreateHealthPropModleSystem>(Contexts::sharedInstance());
        list.Emplace<CreateGrassPropModleEntitySkillSystem>(Contexts::sharedInstance());
        list.Emplace<CreateMinePropModleEntitySkillSystem>(Contexts::sharedInstance());
        list.Emplace<CreateMoreAttackPropModleEntitySkillSystem>(Contexts::sharedInstance());
        list.Emplace<CreateBramblesPropModleEntitySkillSystem>(Contexts::sharedInstance());
    }
    // Presses the pacer carrying that flag (made on first use) and runs the systems.
    void Press(void (InputEntity::*flag)(bool)) {
        // Looked up by the setter's member pointer, so repeated presses of a kind reuse one input
        // entity instead of piling up several with the same flag.
        InputEntity* pacer = Pacer(flag);
        if (!pacer) {
            pacer = input().CreateEntity();
            (pacer->*flag)(true);
            pacers.emplace_back(flag, pacer);
        }
        // Set on every press, even when it is already true, so that a repeated press is again a
        // replacement of the component.
        pacer->ReplacePutDownOn(true);
        list.Execute();
    }
    // Returns null for a flag that has not been pressed yet, so a test has to press before it uses
    // the result.
    InputEntity* Pacer(void (InputEntity::*flag)(bool)) {
        for (auto& [f, pacer] : pacers)
            if (f == flag) return pacer;
        return nullptr;
    }
    // Returns a copied list, which keeps its entries when later presses or a Destroy change the
    // group.
    std::vector<GameEntity*> All(const ecs::Matcher& flag) {
        std::vector<GameEntity*> out;
        for (GameEntity* e : game().GetGroup(flag).GetEntities<GameEntity>()) out.push_back(e);
        return out;
    }

    ecs::Feature list{"props"};
    std::vector<std::pair<void (InputEntity::*)(bool), InputEntity*>> pacers;
};

// One kind of pick-up as data: the setter that marks its pacer, the matcher that finds what was
// made and the checks on its values. The matcher is held as a function and called inside the
// running test, not while the case list is built.
struct ValueCase {
    const char* name;
    void (InputEntity::*pacer)(bool);
    const ecs::Matcher& (*flag)();
    std::function<void(GameEntity*)> check;
};

// Joins the shared fixture with the parameter interface, from which TEST_P bodies get GetParam.
class PickUpValueTest : public PickUpEntityTest, public ::testing::WithParamInterface<ValueCase> {};

// One press must make exactly one entity, and it must lie at y 0. The x and z are sampled, so they
// are left unchecked. The kind's own check runs last, once the entity is known to exist.
TEST_P(PickUpValueTest, APressMakesOnePooledPickUpWithItsRowsValues) {
    Press(GetParam().pacer);
    std::vector<GameEntity*> made = All(GetParam().flag());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->isPooled());
    ASSERT_TRUE(made[0]->hasPosition());
    EXPECT_EQ(made[0]->position().position.y, 0.0f);
    GetParam().check(made[0]);
}

// The expected values are those of the rows written in the fixture's constructor. The closing
// function names each test after its case; gtest needs these names to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PickUpValueTest,
    ::testing::Values(ValueCase{"Blood", &InputEntity::isBloodInput, &GameMatcher::PropBlood,
                                [](GameEntity* e) { EXPECT_EQ(e->propValue().value, 40.0f); }},
                      ValueCase{"Exp", &InputEntity::isExpInput, &GameMatcher::PropExp,
                                [](GameEntity* e) { EXPECT_EQ(e->propValue().value, 2.0f); }},
                      ValueCase{"MExp", &InputEntity::isMExpInput, &GameMatcher::PropMExp,
                                [](GameEntity* e) { EXPECT_EQ(e->propValue().value, 10.0f); }},
                      ValueCase{"Magnet", &InputEntity::isMagnetInput, &GameMatcher::PropMagnet,
                                [](GameEntity* e) {
                                    EXPECT_EQ(e->propValue().value, 12.0f);
                                    // 8.5 from the row times 30 gives 255; rounding 8.5 first
                                    // would give 240 or 270.
                                    EXPECT_EQ(e->holdOnTime().value, 8.5f * 30.0f);  // not rounded
                                }},
                      ValueCase{"HealthModel", &InputEntity::isHealthPropModleInput, &GameMatcher::IsHealthPropSkill,
                                [](GameEntity* e) {
                                    // The skill component sits on the pick-up with its switch off
                                    // and the row's values already filled in. The same holds for
                                    // all five model kinds.
                                    EXPECT_FALSE(e->healthPropSkill().isOn);
                                    EXPECT_EQ(e->healthPropSkill().addHealth, 60.5f);
                                }},
                      ValueCase{"GrassModel", &InputEntity::isGrassPropModleInput, &GameMatcher::IsGrassPropSkill,
                                [](GameEntity* e) {
                                    EXPECT_FALSE(e->grassPropSkill().isOn);
                                    // The time stays 7 as in the row, unlike the magnet's, which
                                    // is multiplied by 30. The mine, extra attack and brambles
                                    // times are kept as read too.
                                    EXPECT_EQ(e->grassPropSkill().holdOnTime, 7.0f);
                                }},
                      ValueCase{"MineModel", &InputEntity::isMinePropModleInput, &GameMatcher::IsMinePropSkill,
                                [](GameEntity* e) {
                                    const auto& mine = e->minePropSkill();
                                    EXPECT_FALSE(mine.isOn);
                                    EXPECT_EQ(mine.count, 2);
                                    EXPECT_EQ(mine.HoldOnTime, 15.0f);
                                    EXPECT_EQ(mine.r, 4.5f);
                                    EXPECT_EQ(mine.hurt, 80.0f);
                                }},
                      ValueCase{"MoreAttackModel", &InputEntity::isMoreAttackPropModleInput,
                                &GameMatcher::IsMoreAttackPropSkill,
                                [](GameEntity* e) {
                                    EXPECT_FALSE(e->moreAttackPropSkill().isOn);
                                    EXPECT_EQ(e->moreAttackPropSkill().holdOnTime, 6.0f);
                                    EXPECT_EQ(e->moreAttackPropSkill().AttackSpeed, 0.4f);
                                }},
                      ValueCase{"BramblesModel", &InputEntity::isBramblesPropModleInput,
                                &GameMatcher::IsBramblesPropSkill,
                                [](GameEntity* e) {
                                    const auto& brambles = e->bramblesPropSkill();
                                    EXPECT_FALSE(brambles.isOn);
                                    EXPECT_EQ(brambles.holdOnTime, 10.0f);
                                    EXPECT_EQ(brambles.X, 0.5f);
                                    EXPECT_EQ(brambles.Z, 0.25f);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two presses fill the row's limit and the third adds nothing. Destroying one leaves 1, and the
// fourth press brings it back to 2, so the limit applies to pick-ups that exist now and not to how
// many were made in total.
TEST_F(PickUpEntityTest, AtTheCapNothingIsMadeAndTouchedPickUpsStillCount) {
    Press(&InputEntity::isBloodInput);
    GameEntity* flying = All(GameMatcher::PropBlood()).at(0);  // touched, its view on the way
    Press(&InputEntity::isBloodInput);
    Press(&InputEntity::isBloodInput);
    EXPECT_EQ(All(GameMatcher::PropBlood()).size(), 2u);
    flying->Destroy();
    Press(&InputEntity::isBloodInput);
    EXPECT_EQ(All(GameMatcher::PropBlood()).size(), 2u);
}

TEST_F(PickUpEntityTest, AReleasedPacerPlacesNothing) {
    Press(&InputEntity::isExpInput);
    // The release is itself a change of PutDownOn, so the systems have to look at the value; the
    // count must stay at the 1 from the first press.
    Pacer(&InputEntity::isExpInput)->ReplacePutDownOn(false);
    list.Execute();
    EXPECT_EQ(All(GameMatcher::PropExp()).size(), 1u);
}

TEST_F(PickUpEntityTest, WhenTheSamplerFindsNoFreePointThePickUpLiesAtTheOrigin) {
    // Replaces the constructor's probe with one that reports a hit at every point, so no sample
    // can be accepted. The pick-up is still made and not dropped.
    RandomPosition::SetDownCast([](core::Vector3, float, float) { return std::optional<float>{5.0f}; });
    Press(&InputEntity::isMExpInput);
    ASSERT_EQ(All(GameMatcher::PropMExp()).size(), 1u);
    EXPECT_EQ(All(GameMatcher::PropMExp())[0]->position().position, core::Vector3(0, 0, 0));
}

TEST_F(PickUpEntityTest, AMissingRowPlacesNothingAndSaysSoOnce) {
    // Changed after the systems were added, so the map number has to be read at the time of the
    // press.
    MyInfoData::num = 9;  // no map row
    Press(&InputEntity::isBloodInput);
    // Meets the same missing row again and must stay silent, or the count below would be 2.
    Press(&InputEntity::isBloodInput);
    EXPECT_TRUE(All(GameMatcher::PropBlood()).empty());
    int said = 0;
    // Each comparison adds 1 or 0, so the sum is the number of error lines that name the system.
    for (const std::string& line : errors()) said += line.find("CreateBloodEntitySystem") != std::string::npos;
    EXPECT_EQ(said, 1);
}

}  // namespace

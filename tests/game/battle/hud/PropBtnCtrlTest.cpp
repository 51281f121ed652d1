// The held-prop button: shown when the player picks something up, used by the E key (the tap's
// stand-in), each kind switching its effect on with the configured values, the button sound for
// prop models only, mines lasting one use per mine, and hidden after a use, a revive, a restart
// and in the modes without props.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/PropBtnCtrl.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/battle/systems/MineSkillSystem.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;

// Each test follows the same order: the constructor fills the tables, picks the mode and makes the
// tank, the test may change any of these, and only then Start loads the button. Changes to the
// held prop come after Start, since the button reacts to them.
class PropBtnTest : public BattleTest {
protected:
    PropBtnTest() {
        // Every row of a table gets the same value, so the expected numbers hold whichever row the
        // button looks up.
        for (auto& row : tables->_PropsModleHealth) row.AddHealth = "30";
        // Hold times are configured in seconds and checked in ticks, 30 to the second: "5" here is
        // expected as 150 on the tank.
        for (auto& row : tables->_PropsModleGrass) row.HoldOnTime = "5";
        for (auto& row : tables->_PropsModleBrambles) {
            row.HoldOnTime = "4";
            row.X = "0.5";
            row.Z = "0.25";
        }
        for (auto& row : tables->_PropsModleMoreAttack) {
            row.HoldOnTime = "3";
            row.AttackSpeed = "0.4";
        }
        // One mine per pick-up, so a single use empties the slot as it does for the other kinds.
        // The mine tests overwrite Count or drop the rows.
        for (auto& row : tables->_PropsModleMine) {
            row.Count = "1";
            row.HoldOnTime = "2";
            row.r = "3";
            row.hurt = "40";
        }
        // The air-drop tables hold other values than the prop model tables for the same effects.
        // Grass is 6 s here against 5 s above, so a lookup in the wrong table gives 150 instead of
        // 180 and fails.
        for (auto& row : tables->_BattleGrassConfigure) row.HoldOnTime = "6";
        for (auto& row : tables->_BattleBloodConfigure) row.AddHealth = "50";
        for (auto& row : tables->_BattleMoreAttackConfigure) {
            row.HoldOnTime = "2";
            row.AttackSpeed = "0.3";
        }
        for (auto& row : tables->_BattlePetrifactionConfigure) row.HoldOnTime = "7";
        // A mode with props. It has to be set before Start; the test for the other modes
        // overwrites it first.
        GlobalPersistanceData::CurrentGameMode = Mode::HighLevel;
        input::Input::Reset();
        input::Input::Attach(*engine);
        tank = MakePlayerTank();
    }
    // noMove is static and would outlast the test. Clearing it here also covers a test that stops
    // at a failed ASSERT before its own reset.
    ~PropBtnTest() override {
        JoystickInputSystem::noMove = false;
        input::Input::Reset();
    }

    // The player's tank is the one whose ID is MyInfoData::ID. Its prop slot is added empty, so
    // that a later ReplaceHaveWhichPropType stands for the pick-up and none/none means nothing is
    // carried.
    GameEntity* MakePlayerTank() {
        GameEntity* t = game().CreateEntity();
        t->isTank(true);
        t->AddID(MyInfoData::ID);
        t->AddHaveWhichPropType(PropsModleType::none, true, BattlePropType::none);
        return t;
    }
    // The button of the battle scenes, after its first frame.
    void Start() {
        // The edited tables are put to use before the button exists, which is why tests clear or
        // change rows ahead of Start.
        UseTables();
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/PropBtn");
        // The message is built only on failure, and back() needs a non-empty list, hence the check
        // before quoting the latest error.
        ASSERT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        button = core::Instantiate(*asset)->GetComponent<PropBtnCtrl>();
        ASSERT_NE(button, nullptr);
        Frames(1);
    }
    // Press and release get a frame each. Without the release the key would stay down, and a
    // second call in the same test would not be a new press.
    void PressUseKey() {
        input::Input::QueueKey(PropBtnCtrl::kUseKey, true);
        Frames(1);
        input::Input::QueueKey(PropBtnCtrl::kUseKey, false);
        Frames(1);
    }
    // Tells only whether the sound has an entry in the dictionary, not how often it was played.
    static bool Played(const char* sound) { return AudioController::Instance().AudioDictionary.contains(sound); }

    GameEntity* tank = nullptr;
    PropBtnCtrl* button = nullptr;
};

// One kind of prop and its expected effect. modle decides which of the two kinds counts; the other
// one stays none.
struct UseCase {
    const char* name;
    bool modle;  ///< a prop model, else an air-drop prop
    PropsModleType kind;
    BattlePropType dropKind;
    // Called with the tank after the key press. It returns void because the ASSERT macros inside
    // need that, and a failed ASSERT leaves only this function, so the checks after it in the test
    // still run.
    std::function<void(GameEntity*)> check;  ///< the effect switched on
};

// WithParamInterface rather than TestWithParam, because PropBtnTest already brings the
// ::testing::Test base and a second one would clash.
class PropBtnUseTest : public PropBtnTest, public ::testing::WithParamInterface<UseCase> {};

// A full round for one kind: empty slot, pick-up, key, effect, empty slot again. Both halves of
// the slot are checked, so a use that cleared only the half it read would not pass for the other
// kind.
TEST_P(PropBtnUseTest, TheKeyUsesTheCarriedPropOnceWithTheConfiguredValues) {
    const UseCase& c = GetParam();
    Start();
    EXPECT_FALSE(button->shown());
    tank->ReplaceHaveWhichPropType(c.kind, c.modle, c.dropKind);
    // No frame runs between the pick-up and this check: the button has to appear within the
    // replace call itself.
    ASSERT_TRUE(button->shown());
    PressUseKey();
    c.check(tank);
    // Compared with modle instead of just expected, so the air-drop cases also prove that the
    // sound stayed away.
    EXPECT_EQ(Played("skinbutton"), c.modle) << "the button sound is for prop models only";
    EXPECT_FALSE(button->shown());
    EXPECT_EQ(tank->haveWhichPropType().propsType, PropsModleType::none);
    EXPECT_EQ(tank->haveWhichPropType().battlePropType, BattlePropType::none);
    // front() is evaluated only when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The last argument names each test after its case, so the names must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PropBtnUseTest,
    ::testing::Values(UseCase{"Health", true, PropsModleType::Health, BattlePropType::none,
                              [](GameEntity* t) {
                                  // ASSERT, not EXPECT, as the lines below read the component and
                                  // must not run when it was never added.
                                  ASSERT_TRUE(t->hasHealthPropSkill());
                                  EXPECT_TRUE(t->healthPropSkill().isOn);
                                  EXPECT_FLOAT_EQ(t->healthPropSkill().addHealth, 30);
                              }},
                      UseCase{"Grass", true, PropsModleType::Grass, BattlePropType::none,
                              [](GameEntity* t) {
                                  ASSERT_TRUE(t->hasGrassPropSkill());
                                  EXPECT_TRUE(t->grassPropSkill().isOn);
                                  EXPECT_FLOAT_EQ(t->grassPropSkill().holdOnTime, 150);
                              }},
                      UseCase{"Brambles", true, PropsModleType::Brambles, BattlePropType::none,
                              [](GameEntity* t) {
                                  ASSERT_TRUE(t->hasBramblesPropSkill());
                                  EXPECT_TRUE(t->bramblesPropSkill().isOn);
                                  // 4 s at 30 ticks a second make 120. X and Z are distances
                                  // rather than times and arrive unscaled.
                                  EXPECT_FLOAT_EQ(t->bramblesPropSkill().holdOnTime, 120);
                                  EXPECT_FLOAT_EQ(t->bramblesPropSkill().X, 0.5f);
                                  EXPECT_FLOAT_EQ(t->bramblesPropSkill().Z, 0.25f);
                              }},
                      UseCase{"MoreAttack", true, PropsModleType::MoreAttack, BattlePropType::none,
                              [](GameEntity* t) {
                                  ASSERT_TRUE(t->hasMoreAttackPropSkill());
                                  EXPECT_TRUE(t->moreAttackPropSkill().isOn);
                                  EXPECT_FLOAT_EQ(t->moreAttackPropSkill().holdOnTime, 90);
                                  EXPECT_FLOAT_EQ(t->moreAttackPropSkill().AttackSpeed, 0.4f);
                              }},
                      UseCase{"LastMine", true, PropsModleType::Mine, BattlePropType::none,
                              [](GameEntity* t) {
                                  ASSERT_TRUE(t->hasMinePropSkill());
                                  const MinePropSkillComponent& m = t->minePropSkill();
                                  EXPECT_TRUE(m.isOn);
                                  // No MineSkillSystem runs in this test, so the skill stays as
                                  // the button switched it on: still on, with its one mine
                                  // unspent. Only the hold time is scaled, 2 s to 60 ticks; r and
                                  // hurt are passed on as configured.
                                  EXPECT_EQ(m.count, 1);
                                  EXPECT_FLOAT_EQ(m.HoldOnTime, 60);
                                  EXPECT_FLOAT_EQ(m.r, 3);
                                  EXPECT_FLOAT_EQ(m.hurt, 40);
                              }},
                      UseCase{"DropGrass", false, PropsModleType::none, BattlePropType::grass,
                              [](GameEntity* t) {
                                  ASSERT_TRUE(t->hasGrassPropSkill());
                                  // 6 s from the air-drop table make 180; the prop model's 5 s
                                  // would give 150.
                                  EXPECT_FLOAT_EQ(t->grassPropSkill().holdOnTime, 180);
                              }},
                      UseCase{"DropBlood", false, PropsModleType::none, BattlePropType::blood,
                              [](GameEntity* t) {
                                  ASSERT_TRUE(t->hasHealthPropSkill());
                                  EXPECT_FLOAT_EQ(t->healthPropSkill().addHealth, 50);
                              }},
                      UseCase{"DropMoreAttack", false, PropsModleType::none, BattlePropType::moreAttack,
                              [](GameEntity* t) {
                                  ASSERT_TRUE(t->hasMoreAttackPropSkill());
                                  // Again the air-drop row: 2 s make 60 and the speed is 0.3,
                                  // where the prop model has 90 and 0.4.
                                  EXPECT_FLOAT_EQ(t->moreAttackPropSkill().holdOnTime, 60);
                                  EXPECT_FLOAT_EQ(t->moreAttackPropSkill().AttackSpeed, 0.3f);
                              }},
                      UseCase{"DropPetrifaction", false, PropsModleType::none, BattlePropType::petrifaction,
                              [](GameEntity* t) {
                                  ASSERT_TRUE(t->hasBattlePetrifaction());
                                  EXPECT_EQ(t->battlePetrifaction().holdOnTime, 210);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

class PropBtnMineTest : public PropBtnTest, public ::testing::WithParamInterface<int> {};

// The button and MineSkillSystem work in turn: a tap switches the mine skill on, one pass of the
// system lays a mine, and the slot survives until the count is used up. The parameter is the
// configured Count.
TEST_P(PropBtnMineTest, AMineOfCountNLastsNTapsAndTheButtonGoesWithTheLast) {
    const int n = GetParam();
    for (auto& row : tables->_PropsModleMine) row.Count = std::to_string(n);
    Start();
    Contexts& contexts = Contexts::sharedInstance();
    // A list with this one system, executed by hand, so the test decides when the pass after each
    // tap happens.
    ecs::Feature list{"list"};
    list.Emplace<MineSkillSystem>(contexts);
    // Counts the group afresh on each call, so it can be asked before and after a pass.
    const auto mines = [&] { return static_cast<int>(game().GetGroup(GameMatcher::Mine()).Count()); };

    tank->ReplaceHaveWhichPropType(PropsModleType::Mine, true, BattlePropType::none);
    for (int tap = 1; tap <= n; ++tap) {
        ASSERT_TRUE(button->shown()) << "tap " << tap;
        // Presses the widget directly instead of queueing the key, so no frame passes between the
        // tap and the system's pass.
        button->propBtn->Press();
        list.Execute();
        EXPECT_EQ(mines(), tap);
        const bool last = tap == n;
        // With n = 2 the first tap leaves the button shown and the slot at Mine, and the second
        // hides the button and sets the slot to none.
        EXPECT_EQ(button->shown(), !last) << "tap " << tap;
        EXPECT_EQ(tank->haveWhichPropType().propsType, last ? PropsModleType::none : PropsModleType::Mine);
    }
    EXPECT_FALSE(tank->hasMinePropSkill());
    PressUseKey();  // hidden: the key does nothing
    list.Execute();
    // Still n: a mine beyond the configured count would show here as n + 1.
    EXPECT_EQ(mines(), n);
}

INSTANTIATE_TEST_SUITE_P(Counts, PropBtnMineTest, ::testing::Values(1, 2, 3));

// With neither a running mine skill nor a row to start one from, the tap has nothing to lay. The
// slot must still be emptied, or the button would stay up for a prop that can never be spent.
TEST_F(PropBtnTest, AMineTapWithNoMineAndNoRowEmptiesTheSlot) {
    tables->_PropsModleMine.clear();
    Start();
    tank->ReplaceHaveWhichPropType(PropsModleType::Mine, true, BattlePropType::none);
    PressUseKey();
    EXPECT_FALSE(tank->hasMinePropSkill());
    EXPECT_FALSE(button->shown());
    EXPECT_EQ(tank->haveWhichPropType().propsType, PropsModleType::none);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(PropBtnTest, ASecondPetrificationRenewsTheFirst) {
    // A petrifaction with 40 ticks left is already on the tank. The use must set it to the full 7
    // s, 210 ticks; adding up would give 250.
    tank->AddBattlePetrifaction(40);
    Start();
    tank->ReplaceHaveWhichPropType(PropsModleType::none, false, BattlePropType::petrifaction);
    PressUseKey();
    ASSERT_TRUE(tank->hasBattlePetrifaction());
    EXPECT_EQ(tank->battlePetrifaction().holdOnTime, 210);
    EXPECT_FALSE(button->shown());
    EXPECT_EQ(tank->haveWhichPropType().battlePropType, BattlePropType::none);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The cases run in order on one button and are never used up: each replace overwrites the one
// before. The last row depends on this, as it expects the icon left by the petrifaction row.
TEST_F(PropBtnTest, TheIconFollowsTheCarriedKind) {
    Start();
    const struct {
        bool modle;
        PropsModleType kind;
        BattlePropType drop;
        const char* icon;
    } cases[] = {
        {true, PropsModleType::Health, BattlePropType::none, "UI/prop/health"},
        {true, PropsModleType::Grass, BattlePropType::none, "UI/prop/grass"},
        {true, PropsModleType::Mine, BattlePropType::none, "UI/prop/mine"},
        {true, PropsModleType::Brambles, BattlePropType::none, "UI/prop/brambles"},
        {true, PropsModleType::MoreAttack, BattlePropType::none, "UI/prop/moreAttack"},
        {false, PropsModleType::none, BattlePropType::blood, "UI/prop/health"},
        {false, PropsModleType::none, BattlePropType::grass, "UI/prop/grass"},
        {false, PropsModleType::none, BattlePropType::moreAttack, "UI/prop/moreAttack"},
        {false, PropsModleType::none, BattlePropType::petrifaction, "UI/prop/petrifaction"},
        // An empty kind leaves the icon as it was.
        {true, PropsModleType::none, BattlePropType::none, "UI/prop/petrifaction"},
    };
    for (const auto& c : cases) {
        tank->ReplaceHaveWhichPropType(c.kind, c.modle, c.drop);
        // Holds for the empty last row too: replacing the slot with none does not by itself hide
        // the button.
        EXPECT_TRUE(button->shown());
        // Enum classes have no stream output, so the casts let the message name the failing row by
        // its two numbers.
        EXPECT_EQ(button->propIconImg->sprite, c.icon) << static_cast<int>(c.kind) << "/" << static_cast<int>(c.drop);
    }
}

// The counterpart of the mine case without a row: no effect is added, yet the button hides and the
// slot is cleared as after a normal use.
TEST_F(PropBtnTest, AMissingRowSwitchesNothingOnButStillSpendsTheProp) {
    tables->_PropsModleHealth.clear();
    Start();
    tank->ReplaceHaveWhichPropType(PropsModleType::Health, true, BattlePropType::none);
    PressUseKey();
    EXPECT_FALSE(tank->hasHealthPropSkill());
    EXPECT_FALSE(button->shown());
    EXPECT_EQ(tank->haveWhichPropType().propsType, PropsModleType::none);
}

// The slot holds one prop, so the second pick-up replaces the first, and Health must be gone
// rather than waiting behind Grass.
TEST_F(PropBtnTest, TheLatestPickUpIsTheOneUsed) {
    Start();
    tank->ReplaceHaveWhichPropType(PropsModleType::Health, true, BattlePropType::none);
    tank->ReplaceHaveWhichPropType(PropsModleType::Grass, true, BattlePropType::none);
    PressUseKey();
    EXPECT_TRUE(tank->hasGrassPropSkill());
    EXPECT_FALSE(tank->hasHealthPropSkill());
}

TEST_F(PropBtnTest, AComputerTanksPickUpDoesNotShowTheButton) {
    Start();
    GameEntity* other = game().CreateEntity();
    other->isTank(true);
    other->AddID(MyInfoData::ID + 1);
    other->AddHaveWhichPropType(PropsModleType::none, true, BattlePropType::none);
    // The same add and replace as for the player's tank, so the ID is the only difference that can
    // keep the button hidden.
    other->ReplaceHaveWhichPropType(PropsModleType::Health, true, BattlePropType::none);
    EXPECT_FALSE(button->shown());
}

TEST_F(PropBtnTest, AReviveHidesTheButton) {
    // The tank starts without health, so that the change to false below is the revive.
    tank->AddNoHealth(true);
    Start();
    tank->ReplaceHaveWhichPropType(PropsModleType::Health, true, BattlePropType::none);
    tank->ReplaceNoHealth(false);
    EXPECT_FALSE(button->shown());
    PressUseKey();
    EXPECT_FALSE(tank->hasHealthPropSkill());
}

// A restart flags the old tank and makes a new one: the button leaves its cached tank for it.
TEST_F(PropBtnTest, ARestartHidesTheButtonAndTheNextUseFindsTheNewTank) {
    Start();
    tank->ReplaceHaveWhichPropType(PropsModleType::Health, true, BattlePropType::none);
    // This first use makes the button look up the old tank. Without it there would be no cached
    // tank to leave, and the test would prove nothing about the restart.
    PressUseKey();
    ASSERT_TRUE(tank->hasHealthPropSkill());
    tank->ReplaceHaveWhichPropType(PropsModleType::Grass, true, BattlePropType::none);
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    EXPECT_FALSE(button->shown());
    // The new tank carries the same ID as the old one, so the destroy flag is what tells the two
    // apart.
    tank->isDestroy(true);
    GameEntity* fresh = MakePlayerTank();
    fresh->ReplaceHaveWhichPropType(PropsModleType::Grass, true, BattlePropType::none);
    ASSERT_TRUE(button->shown());
    PressUseKey();
    EXPECT_TRUE(fresh->hasGrassPropSkill());
}

TEST_F(PropBtnTest, TheKeyWaitsWhileTheBackConfirmDialogIsOpen) {
    Start();
    tank->ReplaceHaveWhichPropType(PropsModleType::Health, true, BattlePropType::none);
    JoystickInputSystem::noMove = true;
    PressUseKey();
    JoystickInputSystem::noMove = false;
    // No frame has run since noMove was cleared, so this shows the effect of the blocked press
    // alone.
    EXPECT_FALSE(tank->hasHealthPropSkill());
    // The blocked press neither spent the prop nor was kept for later: it takes a new press to use
    // it.
    PressUseKey();
    EXPECT_TRUE(tank->hasHealthPropSkill());
}

TEST_F(PropBtnTest, OutsideTheModesWithPropsTheButtonIsOff) {
    // Overwrites the constructor's mode and must come before Start, where the button goes through
    // its first frame.
    GlobalPersistanceData::CurrentGameMode = Mode::Endless;
    Start();
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // A pick-up must not bring the button back in such a mode, nor may the key use the prop behind
    // it.
    tank->ReplaceHaveWhichPropType(PropsModleType::Health, true, BattlePropType::none);
    PressUseKey();
    EXPECT_FALSE(button->shown());
    EXPECT_FALSE(tank->hasHealthPropSkill());
}

}  // namespace

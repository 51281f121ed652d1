// The skill button: its record entity, shown with the skill's icon while the player's tank has a
// skill, the J key and the pointer as press and release reaching the tank's SkillPutDown, the
// return to None 0.05 s after a release, the cooldown mirror and fill (the player's inputs only,
// an unusable configured cooldown giving an empty fill), and hidden on a restart.
#include <gtest/gtest.h>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/PropBtnCtrl.h"
#include "game/battle/hud/SkillButtonCtrl.h"
#include "game/battle/hud/UpSkillCtrl.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace {

using battle_test::BattleTest;

// Sets up a player's tank without a skill and in state None, then the button. Tests give the tank
// a skill, press by key or pointer, and read the result from the tank's SkillPutDown and from the
// record entity.
class SkillButtonTest : public BattleTest {
protected:
    SkillButtonTest() {
        input::Input::Reset();
        input::Input::Attach(*engine);
        tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(MyInfoData::ID);
        // Added as none up front, so that each test's ReplaceSkillType is the change the button
        // reacts to.
        tank->AddSkillType(SkillTypeEnum::none);
        tank->AddSkillPutDown(SkillPutDownType::None);
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/SkillBtn");
        // A constructor cannot use ASSERT, so a failed load leaves button null and each test
        // asserts it first.
        EXPECT_TRUE(asset);
        if (asset) button = core::Instantiate(*asset)->GetComponent<SkillButtonCtrl>();
        Frames(1);
    }
    ~SkillButtonTest() override {
        JoystickInputSystem::noMove = false;
        input::Input::Reset();
    }
    SkillPutDownType State() const { return tank->skillPutDown().skillPutDowntype; }
    // Looked up on every call rather than stored, so a test sees the current record or null.
    InputEntity* Record() { return input().skillButtonEntity(); }
    // Sends one edge only, press or release, with its frame. The caller can thus hold the key for
    // as long as it likes.
    void Key(bool down) {
        input::Input::QueueKey(SkillButtonCtrl::kSkillKey, down);
        Frames(1);
    }

    GameEntity* tank = nullptr;
    SkillButtonCtrl* button = nullptr;
};

TEST_F(SkillButtonTest, TheRecordStartsIdleAndTheButtonShowsWithASkill) {
    ASSERT_NE(button, nullptr);
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(Record()->inputCount().value, 0);
    EXPECT_EQ(Record()->coolDown().tick, 0);
    EXPECT_FALSE(button->shown());
    tank->ReplaceSkillType(SkillTypeEnum::Charge);
    EXPECT_TRUE(button->shown());
    tank->ReplaceSkillType(SkillTypeEnum::none);
    EXPECT_FALSE(button->shown());
    tank->ReplaceSkillType(SkillTypeEnum::Shield);
    // The tank still has its Shield here, so it is the restart alone that hides the button.
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    EXPECT_FALSE(button->shown());
}

TEST_F(SkillButtonTest, TheKeyPressesAndReleasesAndTheStateGoesBackToNone) {
    ASSERT_NE(button, nullptr);
    Key(true);
    EXPECT_EQ(State(), SkillPutDownType::None) << "no skill, no button to press";
    // Lets go before the tank gets its skill, so that the next Key(true) is a fresh press.
    Key(false);
    tank->ReplaceSkillType(SkillTypeEnum::xuliFire);
    Key(true);
    EXPECT_EQ(State(), SkillPutDownType::Down);
    // The input count follows the press: 1 when pressed, 2 when released, 0 once the state is back
    // at None.
    EXPECT_EQ(Record()->inputCount().value, 1);
    EXPECT_TRUE(AudioController::Instance().AudioDictionary.contains("skinbutton"));
    // Ten frames are far more than 0.05 s, which shows that the return to None is timed from the
    // release and not from the press.
    Frames(10);
    EXPECT_EQ(State(), SkillPutDownType::Down) << "held";
    Key(false);
    EXPECT_EQ(State(), SkillPutDownType::Up);
    EXPECT_EQ(Record()->inputCount().value, 2);
    Frames(2);  // 0.05 s: the second frame after the release
    EXPECT_EQ(State(), SkillPutDownType::None);
    EXPECT_EQ(Record()->inputCount().value, 0);
}

// The tank has a skill and the button is shown, so only noMove can be what stops the key.
TEST_F(SkillButtonTest, TheKeyDoesNothingWhileTheGameStandsStill) {
    ASSERT_NE(button, nullptr);
    tank->ReplaceSkillType(SkillTypeEnum::SpeedUp);
    JoystickInputSystem::noMove = true;
    Key(true);
    Key(false);
    EXPECT_EQ(State(), SkillPutDownType::None);
}

// A skill input of the speed-up kind, as the skill systems keep one per tank.
InputEntity* SpeedUpInput(InputContext& input, int id) {
    InputEntity* e = input.CreateEntity();
    e->isInputSpeedUpSkill(true);
    e->isInputSkill(true);
    e->AddInputID(id);
    e->AddLevel(1);
    e->AddCoolDown(0);
    return e;
}

TEST_F(SkillButtonTest, TheIconFollowsThePlayersSkill) {
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->skillBtn->gameObject()->activeSelf());
    const struct {
        SkillTypeEnum skill;
        const char* icon;
    } cases[] = {{SkillTypeEnum::xuliFire, "UI/hud/skill/xuliFire"},
                 {SkillTypeEnum::SpeedUp, "UI/hud/skill/SpeedUp"},
                 {SkillTypeEnum::Shield, "UI/hud/skill/Shield"},
                 {SkillTypeEnum::Charge, "UI/hud/skill/Charge"}};
    for (const auto& c : cases) {
        tank->ReplaceSkillType(c.skill);
        EXPECT_TRUE(button->skillBtn->gameObject()->activeSelf());
        EXPECT_EQ(button->SkillImage->sprite, c.icon);
    }
    // Shield differs from the Charge icon left by the last case, so taking over this tank's skill
    // would show.
    GameEntity* other = game().CreateEntity();
    other->isTank(true);
    other->AddID(MyInfoData::ID + 1);
    other->AddSkillType(SkillTypeEnum::Shield);
    EXPECT_EQ(button->SkillImage->sprite, "UI/hud/skill/Charge") << "a computer tank's skill is not shown";
}

TEST_F(SkillButtonTest, ThePointerPressesAndReleasesTheButton) {
    ASSERT_NE(button, nullptr);
    tank->ReplaceSkillType(SkillTypeEnum::Shield);
    ui::PointerEventData data;
    // The pointer handlers are called directly, and state and count change at once, without a
    // frame.
    button->skillBtn->OnPointerDown(data);
    EXPECT_EQ(State(), SkillPutDownType::Down);
    EXPECT_EQ(Record()->inputCount().value, 1);
    button->skillBtn->OnPointerUp(data);
    EXPECT_EQ(State(), SkillPutDownType::Up);
    EXPECT_EQ(Record()->inputCount().value, 2);
    // At 30 frames a second one frame is about 0.033 s, short of the 0.05 s, and two are about
    // 0.067 s. The reset therefore falls on the second frame.
    Frames(1);
    EXPECT_EQ(Record()->inputCount().value, 2) << "the release stays visible for a pass";
    Frames(1);
    EXPECT_EQ(Record()->inputCount().value, 0);
    EXPECT_EQ(State(), SkillPutDownType::None);
}

TEST_F(SkillButtonTest, TheFillShowsThePlayersCooldownOnly) {
    ASSERT_NE(button, nullptr);
    for (auto& row : tables->_SpeedUpConfigure) row.cd = "10";  // 300 ticks at 30 frames a second
    UseTables();
    tank->ReplaceSkillType(SkillTypeEnum::SpeedUp);
    InputEntity* mine = SpeedUpInput(input(), MyInfoData::ID);
    InputEntity* other = SpeedUpInput(input(), MyInfoData::ID + 1);
    // 150 of 300 ticks are left, so the fill is 0.5.
    mine->ReplaceCoolDown(150);
    EXPECT_EQ(Record()->coolDown().tick, 150);
    EXPECT_FLOAT_EQ(button->CDImage->GetFillAmount(), 0.5f);
    // Mirroring this one by mistake would give 30 / 300, a fill of 0.1.
    other->ReplaceCoolDown(30);
    EXPECT_EQ(Record()->coolDown().tick, 150) << "a computer tank's cooldown is not mirrored";
    EXPECT_FLOAT_EQ(button->CDImage->GetFillAmount(), 0.5f);
    mine->ReplaceCoolDown(0);
    EXPECT_FLOAT_EQ(button->CDImage->GetFillAmount(), 0.0f);
}

// Fill is static and needs no scene. It divides the ticks left by the configured seconds times 30,
// so 150 over "10" is 0.5, and a cooldown that is no positive number has to give 0 rather than a
// senseless quotient.
TEST(SkillButtonFill, AnUnusableCooldownGivesAnEmptyFill) {
    const std::string ten = "10", zero = "0", negative = "-3", word = "soon", empty;
    EXPECT_FLOAT_EQ(SkillButtonCtrl::Fill(150, &ten), 0.5f);
    EXPECT_FLOAT_EQ(SkillButtonCtrl::Fill(300, &ten), 1.0f);
    // The cast gives the null pointer the same type as the others; a bare nullptr would keep the
    // list's type from being deduced.
    for (const std::string* cd : {&zero, &negative, &word, &empty, static_cast<const std::string*>(nullptr)})
        EXPECT_FLOAT_EQ(SkillButtonCtrl::Fill(150, cd), 0.0f) << (cd ? *cd : "missing");
}

// The ticks are still mirrored to the record, but without a row there is no full length to measure
// them against, so the fill stays at 0.
TEST_F(SkillButtonTest, AMissingRowGivesAnEmptyFill) {
    ASSERT_NE(button, nullptr);
    tables->_ShieldConfigure.clear();
    UseTables();
    tank->ReplaceSkillType(SkillTypeEnum::Shield);
    InputEntity* mine = input().CreateEntity();
    mine->isInputShieldSkill(true);
    mine->isInputSkill(true);
    mine->AddInputID(MyInfoData::ID);
    mine->AddLevel(1);
    mine->AddCoolDown(90);
    EXPECT_EQ(Record()->coolDown().tick, 90);
    EXPECT_FLOAT_EQ(button->CDImage->GetFillAmount(), 0.0f);
}

}  // namespace

namespace {

// The HUD canvas carries the buttons and the choosers once each, under the group it hides them by.
using HudCanvasTest = battle_test::BattleTest;

TEST_F(HudCanvasTest, TheHudCanvasHoldsEachControlOnce) {
    auto asset = core::Resources::Load<core::TemplateAsset>("Scene/GameCanvas");
    ASSERT_TRUE(asset);
    core::GameObject* canvas = core::Instantiate(*asset);
    ASSERT_NE(canvas, nullptr);
    // The search goes through this group and not the whole canvas, so a control placed outside it
    // counts as missing.
    core::Transform* found = canvas->transform()->Find("MainGame");
    ASSERT_NE(found, nullptr);
    core::GameObject* group = found->gameObject();
    // Exact counts, so a control that is there twice fails just like one that is absent.
    EXPECT_EQ(group->GetComponentsInChildren<SkillButtonCtrl>(true).size(), 1u);
    EXPECT_EQ(group->GetComponentsInChildren<PropBtnCtrl>(true).size(), 1u);
    EXPECT_EQ(group->GetComponentsInChildren<UpSkillCtrl>(true).size(), 2u) << "the phone and the tablet chooser";
}

}  // namespace

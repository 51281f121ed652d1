// The skill button: its record entity, shown while the player's tank has a skill, the J key as
// press and release reaching the tank's SkillPutDown, the return to None 0.05 s after a release,
// the cooldown mirror, and hidden on a restart.
#include <gtest/gtest.h>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/SkillButtonCtrl.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"

namespace {

using battle_test::BattleTest;

class SkillButtonTest : public BattleTest {
protected:
    SkillButtonTest() {
        input::Input::Reset();
        input::Input::Attach(*engine);
        tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(MyInfoData::ID);
        tank->AddSkillType(SkillTypeEnum::none);
        tank->AddSkillPutDown(SkillPutDownType::None);
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/SkillBtn");
        EXPECT_TRUE(asset);
        if (asset) button = core::Instantiate(*asset)->GetComponent<SkillButtonCtrl>();
        Frames(1);
    }
    ~SkillButtonTest() override {
        JoystickInputSystem::noMove = false;
        input::Input::Reset();
    }
    SkillPutDownType State() const { return tank->skillPutDown().skillPutDowntype; }
    InputEntity* Record() { return input().skillButtonEntity(); }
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
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    EXPECT_FALSE(button->shown());
}

TEST_F(SkillButtonTest, TheKeyPressesAndReleasesAndTheStateGoesBackToNone) {
    ASSERT_NE(button, nullptr);
    Key(true);
    EXPECT_EQ(State(), SkillPutDownType::None) << "no skill, no button to press";
    Key(false);
    tank->ReplaceSkillType(SkillTypeEnum::xuliFire);
    Key(true);
    EXPECT_EQ(State(), SkillPutDownType::Down);
    EXPECT_EQ(Record()->inputCount().value, 1);
    EXPECT_TRUE(AudioController::Instance().AudioDictionary.contains("skinbutton"));
    Frames(10);
    EXPECT_EQ(State(), SkillPutDownType::Down) << "held";
    Key(false);
    EXPECT_EQ(State(), SkillPutDownType::Up);
    EXPECT_EQ(Record()->inputCount().value, 2);
    Frames(2);  // 0.05 s: the second frame after the release
    EXPECT_EQ(State(), SkillPutDownType::None);
    EXPECT_EQ(Record()->inputCount().value, 0);
}

TEST_F(SkillButtonTest, TheKeyDoesNothingWhileTheGameStandsStill) {
    ASSERT_NE(button, nullptr);
    tank->ReplaceSkillType(SkillTypeEnum::SpeedUp);
    JoystickInputSystem::noMove = true;
    Key(true);
    Key(false);
    EXPECT_EQ(State(), SkillPutDownType::None);
}

TEST_F(SkillButtonTest, TheCooldownOfThePlayersSkillIsMirrored) {
    ASSERT_NE(button, nullptr);
    InputEntity* mine = input().CreateEntity();
    mine->isInputSkill(true);
    mine->AddInputID(MyInfoData::ID);
    mine->AddCoolDown(0);
    InputEntity* other = input().CreateEntity();
    other->isInputSkill(true);
    other->AddInputID(100);
    other->AddCoolDown(0);
    mine->ReplaceCoolDown(120);
    other->ReplaceCoolDown(77);
    EXPECT_EQ(Record()->coolDown().tick, 120);
}

}  // namespace

// The level-up pick: an offer per level the player's tank reaches (each level of a jump, none for
// a revive at the same level), the number keys picking by position from the oldest offer, the
// chooser's event turned into a request for the player's tank, and keys held back while the
// result screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/UpSkillCtrl.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace {

class UpSkillCtrlTest : public battle_test::BattleTest {
protected:
    UpSkillCtrlTest() {
        input::Input::Reset();
        input::Input::Attach(*engine);
        tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(MyInfoData::ID);
        tank->AddLevel(1);
        ctrl = core::GameObject::Create("UpSkill")->AddComponent<UpSkillCtrl>();
        Frames(1);
    }
    ~UpSkillCtrlTest() override {
        JoystickInputSystem::noMove = false;
        input::Input::Reset();
    }
    void Press(int n) {
        const input::KeyCode key = UpSkillCtrl::kPickKeys[static_cast<std::size_t>(n - 1)];
        input::Input::QueueKey(key, true);
        Frames(1);
        input::Input::QueueKey(key, false);
        Frames(1);
    }
    std::vector<SkillComponent> Requests() {
        std::vector<SkillComponent> out;
        for (InputEntity* e : input().GetGroup(InputMatcher::UpSkill()).GetEntities<InputEntity>())
            if (e->hasSkill()) out.push_back(e->skill());
        return out;
    }
    std::vector<int> OfferedLevels() const {
        std::vector<int> out;
        for (const UpSkillCtrl::Offer& o : ctrl->offers()) out.push_back(o.level);
        return out;
    }

    GameEntity* tank = nullptr;
    UpSkillCtrl* ctrl = nullptr;
};

TEST_F(UpSkillCtrlTest, EachNewLevelQueuesItsOfferOnce) {
    tank->ReplaceLevel(2);
    tank->ReplaceLevel(4);  // a jump: 3 and 4
    tank->ReplaceLevel(4);  // a revive at the same level
    EXPECT_EQ(OfferedLevels(), (std::vector<int>{2, 3, 4}));
    for (const UpSkillCtrl::Offer& o : ctrl->offers()) EXPECT_FALSE(o.skills.empty());
    // A computer tank's level is none of the chooser's business.
    GameEntity* other = game().CreateEntity();
    other->isTank(true);
    other->AddID(100);
    other->AddLevel(1);
    other->ReplaceLevel(9);
    EXPECT_EQ(OfferedLevels(), (std::vector<int>{2, 3, 4}));
}

TEST_F(UpSkillCtrlTest, AKeyPicksByPositionFromTheOldestOffer) {
    tank->ReplaceLevel(3);
    const std::string second = ctrl->offers().front().skills.at(1);
    Press(2);
    std::vector<SkillComponent> made = Requests();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].level, 2);
    EXPECT_EQ(made[0].id, MyInfoData::ID);
    EXPECT_STREQ(SkillTypeName(made[0].skillType), second.c_str());
    EXPECT_EQ(OfferedLevels(), (std::vector<int>{3}));
    // Held back under the back-confirm dialog.
    JoystickInputSystem::noMove = true;
    Press(1);
    EXPECT_EQ(Requests().size(), 1u);
    JoystickInputSystem::noMove = false;
    Press(1);
    made = Requests();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].level, 3);
    EXPECT_TRUE(ctrl->offers().empty());
    Press(1);  // nothing left to pick
    EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(UpSkillCtrlTest, TheChoosersEventMakesARequestAndAnUnknownNameNone) {
    TankUIEvent::evtCelectSkill.Raise("Shield", 7);
    TankUIEvent::evtCelectSkill.Raise("Wings", 7);
    const std::vector<SkillComponent> made = Requests();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].skillType, SkillType::Shield);
    EXPECT_EQ(made[0].level, 7);
    EXPECT_EQ(made[0].id, MyInfoData::ID);
}

TEST_F(UpSkillCtrlTest, ALowerLevelStartsTheCountAgain) {
    tank->ReplaceLevel(3);
    tank->ReplaceLevel(1);  // rebuilt by a restart
    EXPECT_TRUE(ctrl->offers().empty());
    tank->ReplaceLevel(2);
    EXPECT_EQ(OfferedLevels(), (std::vector<int>{2}));
}

}  // namespace

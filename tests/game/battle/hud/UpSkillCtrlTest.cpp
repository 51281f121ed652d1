// The level-up chooser on the engine's clock: a chooser per level in order, opening 1.2 s after
// the previous pick, level 1 starting the chain again, as many cards as readable names, one tap
// locking every card, the number keys as taps, the tutorial's cue, and levels or names that are
// no upgrade passed over with a report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/SkillToggleItem.h"
#include "game/battle/hud/UpSkillCtrl.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/frame/GameEvent.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Plays the level-up chooser from the "Scene/UpSkill" template against an upgrade table of its
// own. A level written to the player's tank opens a chooser; Pick or a number key answers it,
// which leaves a request in the input context and, after 1.2 s (36 frames), lets the next level's
// chooser open. The template holds two choosers, and the fixture sorts them into ctrl and pad by
// tablet(); the tests drive ctrl. Level changes act at once, whereas keys and the gap between
// choosers need Frames.
class UpSkillCtrlTest : public battle_test::BattleTest {
protected:
    UpSkillCtrlTest() {
        // Levels 1 and 2 are plain, with three and four cards. Level 3 mixes an unreadable name
        // with a good one, level 4 has nothing readable, and level 5 follows it so that skipping
        // has somewhere to go.
        tables->_UpSkill = {
            {"1", {"Attack", "Crit", "Health"}},
            {"2", {"MoveSpeed", "speedUp", "Shield", "Charge"}},
            {"3", {"NoSuchUpgrade", "Health"}},
            {"4", {"Nothing"}},
            {"5", {"Shield"}},
        };
        UseTables();
        input::Input::Reset();
        input::Input::Attach(*engine);
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/UpSkill");
        EXPECT_TRUE(asset);
        if (asset) root = core::Instantiate(*asset);
        if (root) {
            // The true asks for inactive choosers too. Each one found goes into pad or ctrl by its
            // own answer, so their order in the template doesn't matter.
            for (UpSkillCtrl* c : root->GetComponentsInChildren<UpSkillCtrl>(true)) (c->tablet() ? pad : ctrl) = c;
        }
        Frames(1);
    }
    // These flags and the input state are static, so a test that sets them would change the ones
    // after it.
    ~UpSkillCtrlTest() override {
        JoystickInputSystem::noMove = false;
        GlobalPersistanceData::isGuidance = false;
        input::Input::Reset();
    }
    // The player's tank as the set-up writes it: added, then replaced with 1.
    void MakeTank() {
        tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(MyInfoData::ID);
        tank->AddLevel(1);
        tank->ReplaceLevel(1);
    }
    // n counts cards from 1 and must be at least that, since n - 1 is the index into kPickKeys.
    // The key is held for one frame and released for another, so a press costs two frames and the
    // next one counts as new.
    void Press(int n) {
        const input::KeyCode key = UpSkillCtrl::kPickKeys[static_cast<std::size_t>(n - 1)];
        input::Input::QueueKey(key, true);
        Frames(1);
        input::Input::QueueKey(key, false);
        Frames(1);
    }
    // Copies the requests present now. They stay in the context, so the number grows through a
    // test: 1, 2, 3.
    std::vector<SkillComponent> Requests() {
        std::vector<SkillComponent> out;
        for (InputEntity* e : input().GetGroup(InputMatcher::UpSkill()).GetEntities<InputEntity>())
            if (e->hasSkill()) out.push_back(e->skill());
        return out;
    }
    SkillToggleItem* Card(std::size_t i) const {
        return ctrl->toggles[i]->gameObject()->GetComponent<SkillToggleItem>();
    }
    // The names on the cards showing.
    std::vector<std::string> Cards() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < ctrl->toggles.size(); ++i)
            if (ctrl->toggles[i]->gameObject()->activeInHierarchy()) out.push_back(Card(i)->skillName);
        return out;
    }
    bool Reported(const std::string& part) const {
        for (const std::string& e : errors())
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    bool AnyCardTakesTaps() const {
        for (const auto& t : ctrl->toggles)
            if (t->gameObject()->activeInHierarchy() && t->IsInteractable()) return true;
        return false;
    }

    // As a member it exists before the constructor's body builds the choosers, and it goes only
    // after the destructor's body has run.
    tween::TweenEngine tweens{*engine};
    core::GameObject* root = nullptr;
    UpSkillCtrl* ctrl = nullptr;
    UpSkillCtrl* pad = nullptr;
    GameEntity* tank = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(UpSkillCtrlTest, OnAPhoneOnlyThePhoneChooserStays) {
    ASSERT_NE(ctrl, nullptr);
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(ctrl->gameObject()->activeInHierarchy());
    EXPECT_FALSE(pad->gameObject()->activeSelf());
    EXPECT_FALSE(ctrl->toggleGroup->activeSelf()) << "no cards before a level";
}

TEST_F(UpSkillCtrlTest, TheChoosersFollowOneAnotherALevelAtATime) {
    ASSERT_NE(ctrl, nullptr);
    MakeTank();
    EXPECT_EQ(ctrl->shownLevel(), 1) << "level 1's chooser opens as the tank appears";
    EXPECT_EQ(Cards(), (Names{"Attack", "Crit", "Health"}));
    tank->ReplaceLevel(2);
    tank->ReplaceLevel(3);
    EXPECT_EQ(ctrl->shownLevel(), 1) << "the first chooser stays until it is answered";
    // This is the highest level reached, not a number of choosers: levels 2 and 3 are waiting, and
    // the answer is 3.
    EXPECT_EQ(ctrl->waiting(), 3);

    Frames(10);
    ASSERT_TRUE(ctrl->Pick(0));
    EXPECT_FALSE(AnyCardTakesTaps()) << "one tap locks every card";
    // The refused pick leaves no second request behind, as the next check shows.
    EXPECT_FALSE(ctrl->Pick(1));
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].level, 1);
    EXPECT_EQ(Requests()[0].id, MyInfoData::ID);
    EXPECT_EQ(Requests()[0].skillType, SkillType::Attack);

    Frames(30);  // 1 s: the old cards are gone, the next not yet there
    EXPECT_EQ(ctrl->shownLevel(), 0);
    // 38 frames after the pick, just past the 36 of the 1.2 s gap.
    Frames(8);
    EXPECT_EQ(ctrl->shownLevel(), 2);
    EXPECT_EQ(Cards(), (Names{"MoveSpeed", "speedUp", "Shield", "Charge"}));
    EXPECT_TRUE(AnyCardTakesTaps()) << "a new chooser unlocks its cards";

    Press(1);  // the key taps the first card, the one tapped in the chooser before
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[1].level, 2);
    EXPECT_EQ(Requests()[1].skillType, SkillType::MoveSpeed);

    // With the two frames of the key press this makes 42, again past the gap.
    Frames(40);
    EXPECT_EQ(ctrl->shownLevel(), 3);
    EXPECT_EQ(Cards(), (Names{"Health"})) << "the unreadable name loses only its card";
    EXPECT_TRUE(Reported("NoSuchUpgrade"));
    ctrl->Pick(0);
    Frames(40);
    EXPECT_EQ(ctrl->shownLevel(), 0) << "caught up with the tank";
    // The last level answered. It has reached the tank's level, so no further chooser is due.
    EXPECT_EQ(ctrl->currentSkillLevel, 3);
    EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(UpSkillCtrlTest, ALevelWithNoUpgradeIsSkippedAndTheChainGoesOn) {
    ASSERT_NE(ctrl, nullptr);
    MakeTank();
    // Set by hand, as if levels 1 to 3 had been answered, so that level 4 is the next in the
    // chain.
    ctrl->currentSkillLevel = 3;  // chosen up to 3
    tank->ReplaceLevel(5);
    tank->ReplaceLevel(4);
    EXPECT_EQ(ctrl->shownLevel(), 0) << "level 4 offers nothing readable";
    EXPECT_EQ(ctrl->currentSkillLevel, 4);
    EXPECT_TRUE(Reported("level 4"));

    ctrl->currentSkillLevel = 3;
    ctrl->myLevel = 5;
    // Asks for level 4 directly with 5 as the level reached. Level 4 has no card to show, so the
    // chooser moves on to 5 in the same call, without a pick or a wait.
    ctrl->UpSkillLevelView(4);
    EXPECT_EQ(ctrl->shownLevel(), 5) << "passed over 4 to the next level waiting";
    EXPECT_EQ(Cards(), (Names{"Shield"}));
}

TEST_F(UpSkillCtrlTest, LevelOneStartsTheChainAgain) {
    ASSERT_NE(ctrl, nullptr);
    MakeTank();
    ctrl->Pick(0);
    Frames(40);
    tank->ReplaceLevel(2);
    // The gap after the first pick ran out during the 40 frames, so this level opens its chooser
    // at once.
    EXPECT_EQ(ctrl->shownLevel(), 2);
    ctrl->Pick(0);
    Frames(40);
    EXPECT_EQ(ctrl->currentSkillLevel, 2);
    // Level 2 is already answered, and a chooser opens for levels above currentSkillLevel.
    tank->ReplaceLevel(2);  // a revive at the same level opens nothing
    EXPECT_EQ(ctrl->shownLevel(), 0);

    // Level 1 sets the answered level back to 0 first, which makes 1 the next level due again.
    tank->ReplaceLevel(1);  // a restart
    EXPECT_EQ(ctrl->currentSkillLevel, 0);
    EXPECT_EQ(ctrl->shownLevel(), 1);
    EXPECT_EQ(Cards(), (Names{"Attack", "Crit", "Health"}));
}

TEST_F(UpSkillCtrlTest, AComputerTanksLevelOpensNothing) {
    ASSERT_NE(ctrl, nullptr);
    GameEntity* other = game().CreateEntity();
    other->isTank(true);
    other->AddID(MyInfoData::ID + 1);
    other->AddLevel(1);
    other->ReplaceLevel(1);
    EXPECT_EQ(ctrl->shownLevel(), 0);
}

TEST_F(UpSkillCtrlTest, InTheTutorialOnlyTheExperienceStepOpensTheChooser) {
    ASSERT_NE(ctrl, nullptr);
    // Must be set before MakeTank, or level 1 would open its chooser as the tank appears.
    GlobalPersistanceData::isGuidance = true;
    std::vector<GuidanceState> steps;
    // The lambda writes to a local vector, so it has to be removed before the test returns; it is
    // registered under the fixture, which is the key for removing it.
    GameEvent::evtGameGuidance.AddListener(this, [&](GuidanceState s) { steps.push_back(s); });
    MakeTank();
    tank->ReplaceLevel(2);
    EXPECT_EQ(ctrl->shownLevel(), 0);
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnEatEXP);
    // The tutorial goes straight to the tank's level: level 1 was never shown, and the pick then
    // marks everything up to 2 as answered.
    EXPECT_EQ(ctrl->shownLevel(), 2);
    ctrl->Pick(0);
    EXPECT_EQ(ctrl->currentSkillLevel, 2);
    EXPECT_EQ(steps.back(), GuidanceState::OnUpSkill);
    GameEvent::evtGameGuidance.RemoveListener(this);
}

TEST_F(UpSkillCtrlTest, TheKeysWaitWhileTheGameStandsStill) {
    ASSERT_NE(ctrl, nullptr);
    MakeTank();
    // A key pressed now is dropped, not saved for later: once the flag is off, the third card's
    // request is the single one there.
    JoystickInputSystem::noMove = true;
    Press(1);
    EXPECT_TRUE(Requests().empty());
    JoystickInputSystem::noMove = false;
    Press(3);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].skillType, SkillType::Health);
}

TEST_F(UpSkillCtrlTest, ACardIsLabelledByItsContentId) {
    ASSERT_NE(ctrl, nullptr);
    MakeTank();
    // Attack's content ID 67 labels the card with text 216.
    EXPECT_EQ(Card(0)->contentID, "67");
    EXPECT_EQ(Card(0)->level, 1);
    EXPECT_EQ(Card(0)->skillTxt->text, MainMenuUICtrl::getContentTxt("216"));
    struct Row {
        const char* content;
        const char* label;
    };
    // The first five rows map to a text ID, 85 and 88 come back unchanged, and 65, 89 and an empty
    // ID give an empty label.
    for (const Row& r : {Row{"66", "215"}, Row{"72", "231"}, Row{"76", "232"}, Row{"77", "233"}, Row{"84", "230"},
                         Row{"85", "85"}, Row{"88", "88"}, Row{"65", ""}, Row{"89", ""}, Row{"", ""}})
        EXPECT_EQ(SkillToggleItem::LabelFor(r.content), r.label) << r.content;
}

}  // namespace

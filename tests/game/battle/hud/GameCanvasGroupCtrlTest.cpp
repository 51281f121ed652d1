// The HUD root in its scene layout: the remaining-tank counter (a computer tank's death, not the
// player's, a restart recounting, a revive keeping it, an unknown count showing nothing), and the
// tutorial staged step by step with one finish banner that starts the countdown once.
#include <gtest/gtest.h>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/views/TankInitCtrl.h"
#include "game/frame/GameEvent.h"
#include "game/menus/GuidanceSettingDate.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace {

using battle_test::BattleTest;

// Expected texts come from the same lookup the HUD uses, so the tests do not depend on the
// wording.
std::string Txt(const char* id) {
    return MainMenuUICtrl::getContentTxt(id);
}

// Loads the real GameCanvas template beside a small camera rig and drives it with static game
// events and tank entities. A test first sets the mode flags, then calls Make, then raises events
// and reads the HUD's public fields; `starts` counts the countdowns it asked for.
class HudTest : public BattleTest {
protected:
    HudTest() {
        rig = core::GameObject::Create("CameraRig");
        core::GameObject* camera = core::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<render::Camera>();
        // The camera hangs under the rig, so moving the rig moves the view; the tutorial test
        // checks the rig's position for this reason.
        camera->transform()->SetParent(rig->transform(), false);
        GameEvent::eventTimming.AddListener(this, &HudTest::OnTiming);
    }
    ~HudTest() override {
        // The event is static and would otherwise keep calling a fixture that no longer exists.
        GameEvent::eventTimming.RemoveListener(this, &HudTest::OnTiming);
        MainMenuUICtrl::isThirdModle = false;
    }
    void OnTiming(TimingState state) {
        if (state == TimingState::Start) ++starts;
    }
    // Mode flags have to be set before this call, because the HUD reads them while it starts in
    // the one frame run here. A failed ASSERT returns from this helper only, not from the test.
    void Make() {
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/GameCanvas");
        ASSERT_TRUE(asset);
        root = core::Instantiate(*asset);
        hud = root->GetComponent<GameCanvasGroupCtrl>();
        ASSERT_NE(hud, nullptr);
        Frames(1);
    }
    GameEntity* MakeTank(int id) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        // The tank starts alive, so a death is a later change of this value to true, which is what
        // the counter reacts to.
        tank->AddNoHealth(false);
        return tank;
    }
    std::string Counter() const { return hud->tankNumTxt->GetText(); }
    // Passes null through for a missing object, so a lookup chain ends in a failed check and not
    // in a crash.
    core::Transform* Under(core::GameObject* go, const char* path) {
        return go ? go->transform()->Find(path) : nullptr;
    }
    std::string TextAt(core::GameObject* go, const char* path) {
        core::Transform* tf = Under(go, path);
        ui::Text* text = tf ? tf->gameObject()->GetComponent<ui::Text>() : nullptr;
        // The marker text keeps a missing label apart from one that is there but empty.
        return text ? text->GetText() : "<none>";
    }

    tween::TweenEngine tweens{*engine};
    core::GameObject* rig = nullptr;
    core::GameObject* root = nullptr;
    GameCanvasGroupCtrl* hud = nullptr;
    int starts = 0;
};

TEST_F(HudTest, TheCounterFollowsComputerDeathsRestartsAndRevives) {
    // The full count is one more than GetTankNum. It must be above two so that a loss still leaves
    // a plausible number on the counter.
    const int full = TankInitCtrl::GetTankNum() + 1;
    ASSERT_GT(full, 2);
    Make();
    EXPECT_EQ(Counter(), Txt("309") + ":" + std::to_string(full));
    EXPECT_FALSE(hud->tankNumTxt->gameObject()->activeSelf()) << "hidden outside the third mode, kept up to date";
    EXPECT_TRUE(hud->rankBorder->activeSelf());
    EXPECT_EQ(hud->leadBorderTxt->GetText(), Txt("151"));
    // The fixture named this object Main Camera; once the HUD has started, the main camera goes by
    // the new name.
    EXPECT_EQ(render::Camera::main()->gameObject()->name(), "Camera.main");

    GameEntity* mine = MakeTank(MyInfoData::ID);
    GameEntity* theirs = MakeTank(2);
    theirs->ReplaceNoHealth(true);
    EXPECT_EQ(hud->totalTank, full - 1);
    // Setting the same value again still raises a change, so the HUD has to remember that this
    // tank has already been counted.
    theirs->ReplaceNoHealth(true);
    EXPECT_EQ(hud->totalTank, full - 1) << "one tank leaves once";
    mine->ReplaceNoHealth(true);
    EXPECT_EQ(hud->totalTank, full - 1) << "the player's death";
    EXPECT_EQ(Counter(), Txt("309") + ":" + std::to_string(full - 1));
    // A revive goes on with the same match, so the tank already lost stays lost; only the restart
    // below brings the count back to full.
    GameEvent::evtGameOver.Raise(GameOverOperationType::revive);
    EXPECT_EQ(hud->totalTank, full - 1);
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    EXPECT_EQ(hud->totalTank, full);
    EXPECT_EQ(Counter(), Txt("309") + ":" + std::to_string(full));
    GameEvent::evtGameOver.Raise(GameOverOperationType::none);
    EXPECT_EQ(hud->totalTank, full);
}

TEST_F(HudTest, TheThirdModeShowsTheCounterAndAnUnknownCountShowsNothing) {
    MainMenuUICtrl::isThirdModle = true;
    Make();
    EXPECT_TRUE(hud->tankNumTxt->gameObject()->activeSelf());
    EXPECT_FALSE(hud->rankBorder->activeSelf());
    EXPECT_EQ(GameCanvasGroupCtrl::CounterText(-1), "");
    // Minus one means the count is unknown. A death must leave it alone, since counting down to -2
    // would turn it into an ordinary wrong number.
    hud->totalTank = -1;
    MakeTank(2)->ReplaceNoHealth(true);
    EXPECT_EQ(hud->totalTank, -1);
    EXPECT_EQ(Counter(), "");
}

TEST_F(HudTest, ShowAndHideSwitchBothGroups) {
    Make();
    hud->Hide();
    // Alpha alone would leave invisible buttons that still take touches, so interaction and
    // raycasts are checked with it.
    for (ui::CanvasGroup* g : {hud->MainGameCG.Get(), hud->joystickCanvasGroup.Get()}) {
        EXPECT_EQ(g->GetAlpha(), 0.0f);
        EXPECT_FALSE(g->interactable);
        EXPECT_FALSE(g->blocksRaycasts);
    }
    hud->Show();
    for (ui::CanvasGroup* g : {hud->MainGameCG.Get(), hud->joystickCanvasGroup.Get()}) {
        EXPECT_EQ(g->GetAlpha(), 1.0f);
        EXPECT_TRUE(g->interactable);
        EXPECT_TRUE(g->blocksRaycasts);
    }
}

TEST_F(HudTest, TheTutorialIsStagedStepByStep) {
    // Set before Make so the HUD starts in the tutorial.
    GlobalPersistanceData::isGuidance = true;
    Make();
    auto raise = [this](GuidanceState s) {
        GameEvent::evtGameGuidance.Raise(s);
        Frames(15);  // every pop is over
    };
    raise(GuidanceState::Start);
    EXPECT_FALSE(hud->rankBorder->activeSelf());
    EXPECT_EQ(rig->transform()->position(), GuidanceSettingDate::cameraPos());

    raise(GuidanceState::CreatDestination);
    EXPECT_TRUE(hud->guidTip->activeSelf());
    EXPECT_EQ(hud->guidTipTxt->GetText(), Txt("139"));
    // The pointer is kept to prove later that the hand is hidden and shown again, not rebuilt.
    core::GameObject* hand = hud->particalObj.Get();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->transform()->parent(), root->transform());
    EXPECT_EQ(TextAt(hand, "tip/Text"), Txt("138"));
    EXPECT_TRUE(Under(hand, "tip")->gameObject()->activeSelf());

    raise(GuidanceState::StartMove);
    EXPECT_FALSE(hand->activeSelf());
    // The hand is already hidden, so a repeated step must pass without effect.
    raise(GuidanceState::StartMove);  // nothing left to do

    raise(GuidanceState::OnEatEXP);
    // There are two markers for this step and only one may light up; here it is the one for
    // screens other than the iPad's.
    core::GameObject* marker = hud->notIpadUpskill.Get();
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_FALSE(hud->ipadUpSkill->activeSelf());
    EXPECT_EQ(TextAt(marker, "tip/Text"), Txt("141"));
    EXPECT_EQ(hud->guidTipTxt->GetText(), Txt("140"));

    raise(GuidanceState::OnUpSkill);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(hud->particalObj.Get(), hand) << "the same hand again";
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(TextAt(hand, "tip/Text"), Txt("143"));
    EXPECT_TRUE(Under(hand, "glow")->gameObject()->activeSelf());
    // The hand was first used for the move step, so it has to be carried over to the fire button
    // as well as given a new text.
    EXPECT_EQ(hand->transform()->position(), hud->fireTf->transform()->position());

    // Every blast hit raises the step; one banner and one countdown come of it.
    for (int i = 0; i < 3; ++i) GameEvent::evtGameGuidance.Raise(GuidanceState::OnKillAi);
    // The tip and the hand go at once, while the banner is looked for only after the longer wait
    // that follows.
    Frames(1);
    EXPECT_FALSE(hud->guidTip->activeSelf());
    EXPECT_EQ(hud->particalObj.Get(), nullptr);
    Frames(31);
    core::Transform* banner = root->transform()->Find("guidFinish(Clone)");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(TextAt(banner->gameObject(), "guidpassed/Text"), Txt("144"));
    EXPECT_EQ(TextAt(banner->gameObject(), "startGame/Text"), Txt("122"));
    // A fourth hit while the banner is up must not bring another banner or restart the countdown.
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnKillAi);
    // Long enough for the banner to run its course and remove itself; a second countdown from the
    // repeated hits would also have shown up by now.
    Frames(150);
    EXPECT_EQ(starts, 1);
    // The flag stays set after the banner has gone, so a late hit cannot start the ending again.
    EXPECT_TRUE(hud->isShowGuidFinish);
    EXPECT_EQ(root->transform()->Find("guidFinish(Clone)"), nullptr);

    raise(GuidanceState::OnGuidFinish);
    EXPECT_TRUE(hud->rankBorder->activeSelf());
}

TEST_F(HudTest, AStepFourAfterTheHandWentMakesANewOne) {
    GlobalPersistanceData::isGuidance = true;
    Make();
    GameEvent::evtGameGuidance.Raise(GuidanceState::CreatDestination);
    // The finishing step destroys the hand instead of hiding it, so the step after it finds an
    // empty reference and has to build a new hand.
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnKillAi);
    Frames(15);
    EXPECT_EQ(hud->particalObj.Get(), nullptr);
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnUpSkill);
    ASSERT_NE(hud->particalObj.Get(), nullptr);
    EXPECT_TRUE(hud->particalObj->activeSelf());
}

}  // namespace

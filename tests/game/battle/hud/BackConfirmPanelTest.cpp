// The leave-the-match dialog opened from the bus (once, however often raised), closed by "no" and
// the backdrop, leaving for the menu by "yes"; and the top-rank overlay, gone after its 3 s.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/BackConfirmPanel.h"
#include "game/battle/hud/BattleFPXCtrl.h"
#include "game/battle/hud/FPXCtrl.h"
#include "game/frame/GameEvent.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Drives the leave-the-match dialog through the event bus and its buttons, and the top-rank
// overlay through its lifetime. The constructor loads the dialog and listens for game-over events,
// which collect in overs, so a test can tell a mere close from a real departure. Bus events and
// button presses take effect at once; frames are run only to let fades and timers advance.
class BackConfirmPanelTest : public battle_test::BattleTest {
protected:
    BackConfirmPanelTest() {
        auto asset = core::Resources::Load<core::TemplateAsset>("UIPrefab/BackConfirmPanel");
        EXPECT_TRUE(asset);
        // On a failed load panel stays null, which the dialog tests check before using it.
        if (asset) panel = core::Instantiate(*asset)->GetComponent<BackConfirmPanel>();
        GameEvent::evtGameOver.AddListener(this, [this](GameOverOperationType t) { overs.push_back(t); });
        Frames(1);
    }
    // The event is static and its listener captures this fixture, so it must go before the fixture
    // does.
    ~BackConfirmPanelTest() override { GameEvent::evtGameOver.RemoveListener(this); }
    bool Open() const { return panel->gameObject()->activeSelf(); }

    tween::TweenEngine tweens{*engine};
    BackConfirmPanel* panel = nullptr;
    std::vector<GameOverOperationType> overs;
};

TEST_F(BackConfirmPanelTest, TheBusOpensItOnceAndNoOrTheBackdropCloseIt) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Open());
    EXPECT_EQ(panel->noTxt->text, MainMenuUICtrl::getContentTxt("334"));
    EXPECT_EQ(panel->yesTxt->text, MainMenuUICtrl::getContentTxt("333"));

    GameEvent::showBackConfirmPanel.Raise();
    EXPECT_TRUE(Open());
    EXPECT_TRUE(panel->isShow);
    EXPECT_EQ(panel->des->text, MainMenuUICtrl::getContentTxt("332"));
    Frames(6);
    // After 6 frames, 0.2 s, the fade is under way. No frame runs before the next raise, so a fade
    // started again from zero would show as a lower alpha.
    const float fading = panel->canvasGroup->alpha;
    EXPECT_GT(fading, 0.0f);
    GameEvent::showBackConfirmPanel.Raise();
    EXPECT_GE(panel->canvasGroup->alpha, fading) << "a second open starts no new fade";

    panel->noBtn->Press();
    EXPECT_FALSE(Open());
    EXPECT_FALSE(panel->isShow);
    // Opened again so that the backdrop gets a close of its own; overs must still be empty after
    // both ways out.
    GameEvent::showBackConfirmPanel.Raise();
    panel->bgBtn->Press();
    EXPECT_FALSE(Open());
    EXPECT_TRUE(overs.empty());
}

TEST_F(BackConfirmPanelTest, YesLeavesForTheMenuAndTheDialogStays) {
    ASSERT_NE(panel, nullptr);
    GameEvent::showBackConfirmPanel.Raise();
    panel->yesBtn->Press();
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0], GameOverOperationType::gotoMainUI);
    EXPECT_TRUE(Open());
}

TEST_F(BackConfirmPanelTest, TheTopRankOverlayGoesAfterThreeSeconds) {
    core::GameObject::Create("fpx")->AddComponent<FPXCtrl>()->init();
    BattleFPXCtrl* overlay = nullptr;
    for (BattleFPXCtrl* c : core::FindObjectsOfType<BattleFPXCtrl>()) overlay = c;
    ASSERT_NE(overlay, nullptr);
    // The reference turns false once the component is destroyed, where a plain pointer would
    // dangle.
    core::Ref<BattleFPXCtrl> held = overlay;
    // 85 frames are about 2.8 s and the 10 below make 95, about 3.2 s, so the two checks bracket
    // the 3 s.
    Frames(85);
    EXPECT_TRUE(held);
    Frames(10);
    EXPECT_FALSE(held);
}

}  // namespace

// The leave-the-match dialog: opened from the bus, closed, or leaving for the main menu.
#include "game/battle/hud/BackConfirmPanel.h"

#include "game/frame/GameEvent.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

// Runs a modal yes/no dialog whose state is the isShow flag. The bus event leads to Show, the
// backdrop and "no" buttons to Hide, and "yes" raises the game-over event without touching the
// dialog. Subscriptions are made here and undone in OnDestroy, so the dialog can be opened again
// and again while its object is inactive in between.
void BackConfirmPanel::OnCreate() {
    // A group set in the template wins; the lookup on the own object is only the fallback.
    if (!canvasGroup) canvasGroup = gameObject()->GetComponent<ui::CanvasGroup>();
    if (ui::Button* b = bgBtn.Get()) bgListener_ = b->onClick.AddListener([this] { Hide(); });
    if (ui::Button* b = noBtn.Get()) noListener_ = b->onClick.AddListener([this] { Hide(); });
    if (ui::Button* b = yesBtn.Get()) yesListener_ = b->onClick.AddListener([this] { BackToMainMenuSceen(); });
    GameEvent::showBackConfirmPanel.AddListener(this, &BackConfirmPanel::Show);
    listening_ = true;
    isShow = false;
}

void BackConfirmPanel::OnStart() {
    // Opened before its first frame (an event in the same frame as the scene start): stays open.
    if (!isShow) gameObject()->SetActive(false);
    if (ui::Text* t = noTxt.Get()) t->SetText(MainMenuUICtrl::getContentTxt("334"));
    if (ui::Text* t = yesTxt.Get()) t->SetText(MainMenuUICtrl::getContentTxt("333"));
}

void BackConfirmPanel::OnDestroy() {
    // The event outlives this panel, so a subscription left behind would call Show on a destroyed
    // object. The flag skips the removal when OnCreate never subscribed.
    if (listening_) GameEvent::showBackConfirmPanel.RemoveListener(this, &BackConfirmPanel::Show);
    listening_ = false;
    // An id of 0 means no listener was added, as when the button was missing in OnCreate.
    if (ui::Button* b = bgBtn.Get(); b && bgListener_) b->onClick.RemoveListener(bgListener_);
    if (ui::Button* b = noBtn.Get(); b && noListener_) b->onClick.RemoveListener(noListener_);
    if (ui::Button* b = yesBtn.Get(); b && yesListener_) b->onClick.RemoveListener(yesListener_);
    bgListener_ = noListener_ = yesListener_ = 0;
}

void BackConfirmPanel::Show() {
    // A repeated event would otherwise set the alpha back to 0 and restart the fade on an open
    // dialog.
    if (isShow) return;
    isShow = true;
    if (ui::Text* t = des.Get()) t->SetText(MainMenuUICtrl::getContentTxt("332"));
    gameObject()->SetActive(true);
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        // Starts from 0 whatever alpha the last closing left behind, so each opening fades in
        // fully.
        group->SetAlpha(0);
        tween::Fade(group, 1.0f, kFade);
    }
}

void BackConfirmPanel::Hide() {
    if (!isShow) return;
    isShow = false;
    if (ui::CanvasGroup* group = canvasGroup.Get()) tween::Fade(group, 0.0f, kFade);
    gameObject()->SetActive(false);
}

void BackConfirmPanel::BackToMainMenuSceen() {
    GameEvent::evtGameOver.Raise(GameOverOperationType::gotoMainUI);
}

void RegisterBackConfirmPanelType() {
    // isShow and the listener ids are runtime state and are left out of the template fields.
    core::RegisterType<BackConfirmPanel>("BackConfirmPanel")
        .Field("bgBtn", &BackConfirmPanel::bgBtn)
        .Field("noBtn", &BackConfirmPanel::noBtn)
        .Field("yesBtn", &BackConfirmPanel::yesBtn)
        .Field("noTxt", &BackConfirmPanel::noTxt)
        .Field("yesTxt", &BackConfirmPanel::yesTxt)
        .Field("des", &BackConfirmPanel::des)
        .Field("canvasGroup", &BackConfirmPanel::canvasGroup);
}

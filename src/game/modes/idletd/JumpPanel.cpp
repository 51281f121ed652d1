// The locked-box notice of the tower-defence scene.
#include "game/modes/idletd/JumpPanel.h"

#include "game/frame/GameEvent.h"
#include "game/frame/TextFormat.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {

// Runs the locked-box notice. A showJumpPanel event fills in the text and fades the panel in, the
// close button and the background fade it out, and the jump button asks for the leave confirmation
// and hides it at once. Both fades share one tweener, which is killed before a new state is set so
// that an old fade can't undo it. Missing elements are reported at creation and skipped from then
// on.
template <typename W>
core::Ref<W> FindWidget(core::Transform* root, std::string_view path) {
    core::Transform* t = root->Find(path);
    W* widget = t ? t->gameObject()->GetComponent<W>() : nullptr;
    if (!widget) core::ErrorChannel::Report(core::Str("JumpPanel: no element \"", path, "\""));
    return core::Ref<W>(widget);
}

}  // namespace

void JumpPanel::OnCreate() {
    core::Transform* t = transform();
    des = FindWidget<ui::Text>(t, "content/des");
    jumpBtnTxt = FindWidget<ui::Text>(t, "content/jumpBtn/jumpBtnTxt");
    jumpBtn = FindWidget<ui::Button>(t, "content/jumpBtn");
    closeBtn = FindWidget<ui::Button>(t, "content/closeBtn");
    bgBtn = FindWidget<ui::Button>(t, "bgBtn");
    canvasGroup = core::Ref<ui::CanvasGroup>(gameObject()->GetComponent<ui::CanvasGroup>());
    if (!canvasGroup) core::ErrorChannel::Report("JumpPanel: no canvas group on the notice");
    // Stays registered while the panel is inactive, because Show, called from here, is what
    // activates it. OnDestroy removes it by the same `this` key.
    GameEvent::showJumpPanel.AddListener(
        this, [this](const std::string& tipId, const std::string& parm) { Show(tipId, parm); });
    // The click handlers hold this reference instead of a bare `this`, so a click after the panel
    // is gone does nothing.
    core::Ref<JumpPanel> self(this);
    if (ui::Button* b = jumpBtn.Get())
        b->onClick.AddListener([self] {
            if (JumpPanel* p = self.Get()) p->OnJumpBtnClick();
        });
    for (const core::Ref<ui::Button>* close : {&closeBtn, &bgBtn})
        if (ui::Button* b = close->Get())
            b->onClick.AddListener([self] {
                if (JumpPanel* p = self.Get()) p->Hide(0.2f);
            });
}

void JumpPanel::OnStart() {
    gameObject()->SetActive(false);
    if (ui::Text* caption = jumpBtnTxt.Get()) caption->SetText(MainMenuUICtrl::getContentTxt("346"));
}

void JumpPanel::OnDestroy() {
    GameEvent::showJumpPanel.RemoveListener(this);
    tweener.Kill();
}

void JumpPanel::Show(const std::string& tipId, const std::string& parm) {
    std::string text = MainMenuUICtrl::getContentTxt(tipId);
    // With an empty `parm` the text is shown unfilled.
    if (!parm.empty()) text = textformat::Fill(text, {parm});
    if (ui::Text* d = des.Get()) d->SetText(text);
    // A fade-out still running would otherwise finish later and deactivate the panel just opened.
    tweener.Kill();
    gameObject()->SetActive(true);
    if (ui::CanvasGroup* g = canvasGroup.Get()) {
        g->SetAlpha(0);
        tweener = tween::Fade(g, 1.0f, 0.3f);
    }
}

void JumpPanel::Hide(float delay) {
    tweener.Kill();
    ui::CanvasGroup* g = canvasGroup.Get();
    // Without a canvas group there is nothing to fade, so the panel is switched off directly,
    // whatever the delay.
    if (!g || delay <= 0) {
        if (g) g->SetAlpha(0);
        gameObject()->SetActive(false);
        return;
    }
    core::Ref<core::GameObject> self(gameObject());
    // The object is deactivated only once the fade has ended; doing it earlier would cut the fade
    // off.
    tweener = tween::Fade(g, 0.0f, delay).OnComplete([self] {
        if (core::GameObject* go = self.Get()) go->SetActive(false);
    });
}

void JumpPanel::OnJumpBtnClick() {
    GameEvent::showBackConfirmPanel.Raise();
    Hide(0);
}

void RegisterJumpPanelType() {
    core::RegisterType<JumpPanel>("JumpPanel");
}

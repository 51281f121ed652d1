/*
 * Shows a scene's toast: each showTip event looks up a text, fills in its parameter, fades the
 * group in and starts a countdown whose end fades it out and deactivates the object. Both
 * directions share one fade handle, and a newer tip replaces the countdown of the one before. The
 * listener is added on creation and the object goes inactive on start, so the toast waits unseen.
 */
#include "game/frame/TipPanel.h"

#include "game/frame/GameEvent.h"
#include "game/frame/TextFormat.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Log.h"
#include "platform/rx/Timers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

std::string TipPanel::FillPlaceholder(std::string_view text, std::string_view parm) {
    return textformat::Fill(text, {parm});
}

void TipPanel::OnCreate() {
    if (core::Transform* t = transform()->Find("content/des")) des = t->GetComponent<ui::Text>();
    canvasGroup = GetComponent<ui::CanvasGroup>();
    if (!des || !canvasGroup)
        core::ErrorChannel::Report(
            core::Str("toast \"", gameObject()->name(), "\": needs a CanvasGroup and a Text at \"content/des\""));
    GameEvent::showTip.AddListener(this, &TipPanel::Show);
}

void TipPanel::OnStart() {
    gameObject()->SetActive(false);
}

void TipPanel::OnDestroy() {
    GameEvent::showTip.RemoveListener(this, &TipPanel::Show);
    disposable.Dispose();
    tweener.Kill();
}

void TipPanel::Show(const std::string& tipId, const std::string& parm) {
    std::string text = MainMenuUICtrl::getContentTxt(tipId);
    if (!parm.empty()) text = FillPlaceholder(text, parm);
    if (ui::Text* t = des.Get()) t->SetText(std::move(text));
    // A fade-out still running would go on lowering the alpha and finally deactivate the toast
    // under the new tip, so it is stopped first.
    tweener.Kill();
    if (ui::CanvasGroup* cg = canvasGroup.Get()) {
        cg->SetAlpha(0);
        tweener = tween::Fade(cg, 1.0f, kShowFadeSeconds);
    }
    gameObject()->SetActive(true);
    // Bound to this toast: destroying it cancels the countdown.
    disposable.Set(rx::Timer(
        kVisibleSeconds, [this] { Hide(); }, this));
}

void TipPanel::Hide() {
    ui::CanvasGroup* cg = canvasGroup.Get();
    if (!cg) {
        gameObject()->SetActive(false);
        return;
    }
    tweener.Kill();
    core::Ref<core::GameObject> self(gameObject());
    tweener = tween::Fade(cg, 0.0f, kHideFadeSeconds).SetAutoKill(false).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

/*
 * Runs a rate panel with three buttons. Two of them just hide it; the third calls StoreKitMgr,
 * hides the panel and records the step "ra". OnStart attaches the listeners and keeps their ids,
 * which OnDestroy needs to detach them.
 */
#include "game/services/CommentCtrl.h"

#include "game/frame/AndroidBack.h"
#include "game/frame/UITweenTool.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/StoreKitMgr.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

void CommentCtrl::OnStart() {
    if (ui::Button* b = closeBt.Get()) closeListener_ = b->onClick.AddListener([this] { Hide(); });
    if (ui::Button* b = noCommentBt.Get()) noListener_ = b->onClick.AddListener([this] { Hide(); });
    if (ui::Button* b = CommentBt.Get()) commentListener_ = b->onClick.AddListener([this] { OnComment(); });
}

// The listeners capture this, so they must be gone before the panel is; buttons may outlive it or
// already be missing.
void CommentCtrl::OnDestroy() {
    if (ui::Button* b = closeBt.Get()) b->onClick.RemoveListener(closeListener_);
    if (ui::Button* b = noCommentBt.Get()) b->onClick.RemoveListener(noListener_);
    if (ui::Button* b = CommentBt.Get()) b->onClick.RemoveListener(commentListener_);
}

void CommentCtrl::OnComment() {
    StoreKitMgr::Instance().GoComment();
    Hide();
    FlowAnalytics::Record("ra");
}

void CommentCtrl::Show() {
    UITweenTool::Instance().UIShow(transform(), nullptr, true);
    ui::CanvasGroup* group = canvasGroup.Get();
    // Without a canvas group the panel is still shown, but it is not put on the back stack.
    if (!group) return;
    group->SetAlpha(1.0f);
    group->interactable = true;
    group->blocksRaycasts = true;
    if (AndroidBack* back = AndroidBack::instance.Get()) back->PushBackStack(group, nullptr);
}

void CommentCtrl::Hide() {
    UITweenTool::FadeOutGroup(transform(), canvasGroup.Get());
}

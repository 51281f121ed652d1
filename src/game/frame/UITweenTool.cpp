/*
 * Animates panels opening and closing and keeps one backdrop in step with them. UIShow and UIHide
 * drive a panel's scale; a frame later UpdateShadow asks AndroidBack whether more than the main
 * panel is open, then creates the backdrop if needed, fades it in and places it behind the topmost
 * panel, or fades it out. A click on the backdrop goes back through AndroidBack. The backdrop is
 * left alone unless isMain is set, which Init does. The remaining methods play clips with an end
 * callback and fade canvas groups.
 */
#include "game/frame/UITweenTool.h"

#include "game/frame/AndroidBack.h"
#include "game/frame/PathManager.h"
#include "platform/core/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {
const core::Vector3 kShowStart{0.8f, 0.8f, 0.8f};
const core::Vector3 kBig{1.2f, 1.2f, 1.2f};
}  // namespace

void UITweenTool::Init() {
    isMain = true;
    showBigTimer = 0.2f;
    showSmallTimer = 0.1f;
}

// Tweens are found by their target, so scale tweens are stopped through the transform and fades
// through its canvas group. Left running, they would write the same values as the new animation.
void UITweenTool::KillTweensOf(core::Transform* uiTf) {
    tween::Kill(static_cast<core::Object*>(uiTf));
    if (auto* cg = uiTf->GetComponent<ui::CanvasGroup>()) tween::Kill(static_cast<core::Object*>(cg));
}

void UITweenTool::UIShow(core::Transform* uiTf, std::function<void()> callBack, bool isAni) {
    if (!uiTf) return;
    KillTweensOf(uiTf);
    if (isAni) {
        // The panel pops from 0.8 up to 1.2 and settles at 1; with the times from Init that takes
        // 0.2 s plus 0.1 s.
        uiTf->SetLocalScale(kShowStart);
        tween::Sequence s = tween::NewSequence();
        s.Append(tween::Scale(uiTf, kBig, showBigTimer))
            .Append(tween::Scale(uiTf, core::Vector3::One(), showSmallTimer));
        if (callBack) s.AppendCallback(std::move(callBack));
    } else {
        uiTf->SetLocalScale(core::Vector3::One());
        if (callBack) callBack();
    }
    // The backdrop waits a frame, so it reflects the panels open after the rest of this frame's
    // code has run, not those open during this call.
    StartRoutine(ShadowNextFrame());
}

void UITweenTool::UIHide(core::Transform* uiTf, std::function<void()> callBack, bool isAni) {
    if (!uiTf) return;
    KillTweensOf(uiTf);
    if (isAni) {
        uiTf->SetLocalScale(core::Vector3::One());
        tween::Tween grow = tween::Scale(uiTf, kBig, kHideStageSeconds);
        // OnShadowClick ignores clicks while this handle plays, so the growing stage of a hide
        // also blocks the backdrop.
        uiTween = grow;
        tween::Sequence s = tween::NewSequence();
        s.Append(grow).Append(tween::Scale(uiTf, core::Vector3::Zero(), kHideStageSeconds));
        if (callBack) s.AppendCallback(std::move(callBack));
    } else {
        uiTf->SetLocalScale(core::Vector3::Zero());
        if (callBack) callBack();
    }
    StartRoutine(ShadowNextFrame());
}

core::Routine UITweenTool::ShadowNextFrame() {
    co_await core::NextFrame{};
    UpdateShadow();
}

bool UITweenTool::CreateShadow() {
    core::GameObject* bar = core::GameObject::Find("shadowBar");
    if (!bar) {
        if (!reportedNoShadowBar_) core::Logger::Warning("shadowBar: this scene has none, so no backdrop is shown");
        reportedNoShadowBar_ = true;
        return false;
    }
    auto asset = core::Resources::Load<core::TemplateAsset>(PathManager::shadow);
    if (!asset) return false;
    core::GameObject* shadow = core::Instantiate(*asset, bar->transform());
    auto* cg = shadow->GetComponent<ui::CanvasGroup>();
    auto* bt = shadow->GetComponent<ui::Button>();
    if (!cg || !bt) {
        core::ErrorChannel::Report(
            core::Str("template \"", PathManager::shadow, "\": its root needs a CanvasGroup and a Button"));
        core::Destroy(shadow);
        return false;
    }
    bt->onClick.AddListener([self = core::Ref<UITweenTool>(this)] {
        if (self) self->OnShadowClick();
    });
    shadowBar_ = bar;
    shadowBt = bt;
    group = cg;
    // Starts invisible, so that the first fade runs up from 0.
    cg->SetAlpha(0);
    shadowImg = bar->GetComponent<ui::Image>();
    reportedNoShadowBar_ = false;
    return true;
}

// Needs a live group, which both branches of UpdateShadow check first. The old fade is stopped so
// that two do not pull the alpha opposite ways.
void UITweenTool::StartShadowFade(float to, std::function<void()> onComplete) {
    ui::CanvasGroup* cg = group.Get();
    tween::Kill(static_cast<core::Object*>(cg));
    uiTween = tween::Fade(cg, to, kShadowFadeSeconds).OnComplete(std::move(onComplete));
}

void UITweenTool::UpdateShadow() {
    if (!isMain) return;
    AndroidBack* back = AndroidBack::instance.Get();
    bool someOpen = back && !back->isOnlyMainShow();
    if (someOpen) {
        if (!group && !CreateShadow()) return;
        group->interactable = true;
        group->blocksRaycasts = true;
        StartShadowFade(1.0f, [this] {
            if (ui::Button* bt = shadowBt.Get()) bt->SetEnabled(true);
        });
        ui::CanvasGroup* upest = back->GetUpestPanel();
        core::GameObject* bar = shadowBar_.Get();
        if (upest && bar) {
            // Moving the bar to the end first makes the panel's index count without it. With
            // siblings bar, A, P the order becomes A, P, bar; P is then at 1, and putting the bar
            // there gives A, bar, P, just behind the panel. Using P's first index, 2, would leave
            // the bar in front of it.
            bar->transform()->SetAsLastSibling();
            bar->transform()->SetSiblingIndex(upest->transform()->GetSiblingIndex());
        }
        return;
    }
    // The interactable flag also marks a backdrop that is showing: it drops when the fade-out
    // completes, so later calls start no further fade.
    if (group && group->interactable) {
        StartShadowFade(0.0f, [this] {
            if (ui::Image* img = shadowImg.Get()) img->SetEnabled(false);
            if (ui::CanvasGroup* cg = group.Get()) {
                cg->interactable = false;
                cg->blocksRaycasts = false;
            }
        });
    }
}

void UITweenTool::OnShadowClick() {
    if (uiTween.IsPlaying()) return;
    AndroidBack::PlayButtonClickback();
    if (AndroidBack* back = AndroidBack::instance.Get()) back->OnClickAndroidBakc();
}

void UITweenTool::playAnimation(core::Animation* anim, const std::string& animationStr,
                                std::function<void()> actionCallBack, float speed) {
    if (!anim) return;
    anim->Stop();
    anim->SetSpeed(animationStr, speed);
    anim->Play(animationStr);
    if (actionCallBack) StartRoutine(WaitForAnimation(anim, std::move(actionCallBack)));
}

// The callback runs once the clip ends, is stopped or its player is destroyed; the handle turns
// null in the last case and ends the loop.
core::Routine UITweenTool::WaitForAnimation(core::Ref<core::Animation> anim, std::function<void()> callBack) {
    // A player destroyed meanwhile has stopped too.
    while (anim && anim->IsPlaying()) co_await core::NextFrame{};
    callBack();
}

void UITweenTool::FadeInGroup(ui::CanvasGroup* group, float seconds) {
    if (!group) return;
    tween::Kill(group);
    if (tween::TweenEngine::HasCurrent())
        tween::Fade(group, 1.0f, seconds);
    else
        group->SetAlpha(1.0f);  // nothing to fade with
    group->interactable = true;
    group->blocksRaycasts = true;
}

void UITweenTool::FadeOutGroup(core::Transform* panel, ui::CanvasGroup* group) {
    if (group) {
        tween::Kill(group);
        // Input goes off before the animation starts, so a panel on its way out takes no more
        // clicks.
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    // The group may be destroyed before the hide finishes, so the callback keeps a handle and
    // tests it.
    core::Ref<ui::CanvasGroup> held(group);
    Instance().UIHide(
        panel,
        [held] {
            if (ui::CanvasGroup* g = held.Get()) {
                tween::Kill(g);
                g->SetAlpha(0.0f);
            }
        },
        true);
}

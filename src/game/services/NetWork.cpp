// The no-network / no-advert notice: showing, hiding, its button and backdrop.
#include "game/services/NetWork.h"

#include "game/frame/AndroidBack.h"
#include "game/frame/UITweenTool.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NoFill.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

void NetWork::OnCreate() {
    // The id is kept because OnDestroy needs it to remove this listener, whose lambda holds a bare
    // pointer to the panel.
    if (ui::Button* later = laterBt.Get()) laterListener_ = later->onClick.AddListener([this] { Hide(); });
    // goSetBt has no action here.
}

void NetWork::OnDestroy() {
    if (ui::Button* later = laterBt.Get()) later->onClick.RemoveListener(laterListener_);
}

bool NetWork::DeveloperToggleEnabled() {
    return core::AppSettings().GetBool(kDeveloperToggleSetting, false);
}

void NetWork::OnUpdate() {
    // The setting is read each frame and is off when absent, so without it the space key changes
    // nothing here.
    if (!DeveloperToggleEnabled() || !input::Input::GetKeyDown(input::KeyCode::Space)) return;
    IAP_Ad::SetIsVideoADPlayable(!IAP_Ad::IsVideoADPlayable.Value());
    core::Logger::Info(core::Str("广告状态：", IAP_Ad::IsVideoADPlayable.Value() ? "True" : "False"));
}

void NetWork::Show() {
    // Without a canvas group the panel can't be faded or take input, so this reports and returns
    // before anything goes on the back stack.
    ui::CanvasGroup* group = canvasGroup.Get();
    if (!group) {
        core::ErrorChannel::Report("NetWork: the notice has no canvas group");
        return;
    }
    // The show step kills only this panel's own tweens: a pop-up animating elsewhere keeps going.
    UITweenTool::Instance().UIShow(group->transform(), nullptr, false);
    if (AndroidBack* back = AndroidBack::instance.Get()) {
        // The back entry may outlive the panel, so it holds a Ref and does nothing once the panel
        // is gone.
        core::Ref<NetWork> self = this;
        back->PushBackStack(group, [self] {
            if (NetWork* notice = self.Get()) notice->Hide();
        });
    }
    group->SetAlpha(1);
    group->interactable = true;
    group->blocksRaycasts = true;
    // Over the main menu (isMain true) the backdrop appears only if isShowShadow was set; anywhere
    // else it always appears. So true and false give no backdrop, while false and false give one.
    if (core::GameObject* shadow = shadowObj.Get()) shadow->SetActive(!UITweenTool::Instance().isMain || isShowShadow);
}

void NetWork::Hide() {
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        // The callback may run after the animation, when the group could already be destroyed, so
        // it looks the group up again through a Ref.
        core::Ref<ui::CanvasGroup> faded = group;
        // With time stopped the hide animation would never end and leave the notice on screen.
        const bool animate = core::Time::timeScale() > 0;
        UITweenTool::Instance().UIHide(
            group->transform(),
            [faded] {
                if (ui::CanvasGroup* g = faded.Get()) g->SetAlpha(0);
            },
            animate);
        // Input is cut at once rather than when the animation ends, so a fading notice can't be
        // pressed again.
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    if (core::GameObject* content = noFillObj.Get()) content->SetActive(false);
    if (core::GameObject* content = noNetObj.Get()) content->SetActive(false);
    // The flag counts for one opening only: Show has used it by now, and the next opening starts
    // without it.
    isShowShadow = false;
    if (core::GameObject* shadow = shadowObj.Get()) shadow->SetActive(false);
}

void NetWork::ShowNoNet() {
    // Show comes first and leaves both contents alone; the two calls after it choose which one is
    // visible.
    Show();
    if (core::GameObject* content = noNetObj.Get()) content->SetActive(true);
    if (core::GameObject* content = noFillObj.Get()) content->SetActive(false);
}

void NetWork::ShowNoFill() {
    Show();
    if (core::GameObject* content = noNetObj.Get()) content->SetActive(false);
    if (core::GameObject* content = noFillObj.Get()) content->SetActive(true);
}

// There is one static slot, so a newer action replaces one still waiting. NoFill::OnUpdate takes
// it out and runs it when its poll finds a video.
void NetWork::OnPlayingNoad(std::function<void()> callBack) {
    ShowNoFill();
    NoFill::callBack = std::move(callBack);
}

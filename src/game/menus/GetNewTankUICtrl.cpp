// The overlay that presents a newly obtained tank.
#include "game/menus/GetNewTankUICtrl.h"

#include "game/frame/AndroidBack.h"
#include "game/frame/UITweenTool.h"
#include "game/services/GA_Ctrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

// Presents one tank picture as an overlay reached through a single static instance, which starts
// hidden. ShowGetNewTankUI sets the picture and then calls Show; Show and Hide are opposites that
// switch the group's alpha, its input flags and the glow object together. The picture's spin is a
// separate routine, held in spin_ and driven through EffectAnimPlay.
void GetNewTankUICtrl::OnCreate() {
    instance = core::Ref<GetNewTankUICtrl>(this);
    Hide();
    if (BGBtn) BGBtn->onClick.AddListener([this] { Hide(); });
    if (returnBtn) returnBtn->onClick.AddListener([this] { Hide(); });
    if (ShareBtn) ShareBtn->onClick.AddListener([] { GA_Ctrl::ShareCountGetTank(true); });
}

void GetNewTankUICtrl::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

void GetNewTankUICtrl::ShowGetNewTankUI(const std::string& img) {
    GetNewTankUICtrl* overlay = instance.Get();
    if (!overlay) return;
    if (overlay->tankImg) overlay->tankImg->sprite = img;
    overlay->Show();
}

void GetNewTankUICtrl::Hide() {
    core::Ref<ui::CanvasGroup> group = canvasGroup;
    // The alpha drops to 0 in the callback handed to UIHide, while input is cut off right here, so
    // the overlay takes no more taps from this call on.
    UITweenTool::Instance().UIHide(
        transform(),
        [group] {
            if (group) group->SetAlpha(0);
        },
        true);
    if (group) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    if (glowPartical) glowPartical->SetActive(false);
}

void GetNewTankUICtrl::Show() {
    UITweenTool::Instance().UIShow(transform(), nullptr, true);
    if (canvasGroup) {
        canvasGroup->SetAlpha(1);
        canvasGroup->interactable = true;
        canvasGroup->blocksRaycasts = true;
        if (AndroidBack::instance) AndroidBack::instance->PushBackStack(canvasGroup.Get(), nullptr);
    }
    if (glowPartical) glowPartical->SetActive(true);
}

void GetNewTankUICtrl::EffectAnimPlay(bool Play) {
    // The old routine is stopped first, so repeated calls with true never leave two spins turning
    // the same image.
    if (spin_) StopRoutine(spin_);
    spin_ = {};
    if (Play) spin_ = StartRoutine(SpinEffect());
}

core::Routine GetNewTankUICtrl::SpinEffect() {
    while (true) {
        if (EffectImg) EffectImg->transform()->Rotate(core::Vector3{0, 0, 1}, 0.5f);
        co_await core::NextFrame{};
    }
}

// The joystick's picture: its corner, its inset on wide screens and its fade.
#include "game/battle/hud/JoystickCtrl.h"

#include "game/data/GlobalPersistanceData.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

// Turns handedness and screen width into a corner and an offset, applies them once at start, and
// from then on lets the joyStickShow event drive the picture's alpha. A change of handedness after
// OnStart does not move the picture.
HudPlacement JoystickCtrl::Placement(bool leftHanded, bool wide, float x, float y) {
    if (leftHanded) return {{1, 0}, {-x, y}};
    return {{0, 0}, {wide ? x + FireButtonCtrl::kWideInset : x, y}};
}

void JoystickCtrl::OnStart() {
    if (auto* rect = dynamic_cast<ui::RectTransform*>(transform())) {
        const HudPlacement at =
            Placement(GlobalPersistanceData::Instance().UseLeftHanded(), FireButtonCtrl::IsWideScreen(), X, Y);
        // Both anchors sit on one point, so the position is an offset from that corner:
        // left-handed, (210, 190) becomes (-210, 190) from the bottom right.
        rect->SetAnchorMin(at.anchor);
        rect->SetAnchorMax(at.anchor);
        rect->SetAnchoredPosition(at.position);
    }
    joyStickShow.AddListener(this, &JoystickCtrl::joyStickShowFunc);
    listening_ = true;
    if (!cg) cg = gameObject()->GetComponent<ui::CanvasGroup>();
    if (ui::CanvasGroup* group = cg.Get()) group->SetAlpha(kAlpha);
}

void JoystickCtrl::OnDestroy() {
    if (listening_) joyStickShow.RemoveListener(this, &JoystickCtrl::joyStickShowFunc);
    listening_ = false;
    t.Kill();
}

void JoystickCtrl::joyStickShowFunc(bool show) {
    ui::CanvasGroup* group = cg.Get();
    if (!group) return;
    // Stopped before either branch, or a fade still running would raise the alpha again after a
    // hide.
    t.Kill();
    if (!show) {
        group->SetAlpha(0);
        return;
    }
    // With no engine to advance a fade, the final alpha is set at once.
    if (!tween::TweenEngine::HasCurrent()) {
        group->SetAlpha(kAlpha);
        return;
    }
    t = tween::Fade(group, kAlpha, kFadeSeconds);
}

void RegisterJoystickCtrlType() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<JoystickCtrl>("JoystickCtrl")
        .Field("cg", &JoystickCtrl::cg)
        .Field("X", &JoystickCtrl::X)
        .Field("Y", &JoystickCtrl::Y);
}

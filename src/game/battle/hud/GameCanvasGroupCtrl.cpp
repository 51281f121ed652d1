// The HUD root: one switch for the in-match controls and the joystick.
#include "game/battle/hud/GameCanvasGroupCtrl.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace {

void SetGroup(ui::CanvasGroup* group, bool on) {
    if (!group) return;
    group->SetAlpha(on ? 1.0f : 0.0f);
    group->interactable = on;
    group->blocksRaycasts = on;
}

}  // namespace

void GameCanvasGroupCtrl::OnCreate() {
    instance = this;
}

void GameCanvasGroupCtrl::OnDestroy() {
    if (instance == this) instance.Reset();
}

void GameCanvasGroupCtrl::Show() {
    SetGroup(MainGameCG.Get(), true);
    SetGroup(joystickCanvasGroup.Get(), true);
}

void GameCanvasGroupCtrl::Hide() {
    SetGroup(MainGameCG.Get(), false);
    SetGroup(joystickCanvasGroup.Get(), false);
}

void RegisterGameCanvasGroupCtrlType() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<GameCanvasGroupCtrl>("GameCanvasGroupCtrl")
        .Field("MainGameCG", &GameCanvasGroupCtrl::MainGameCG)
        .Field("joystickCanvasGroup", &GameCanvasGroupCtrl::joystickCanvasGroup);
}

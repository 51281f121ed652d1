// GameCanvasGroupCtrl: the root of the in-match HUD, which hides and shows its two canvas groups.
#pragma once

#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class CanvasGroup;
}

class GameCanvasGroupCtrl : public core::Behaviour {
public:
    // The HUD of the loaded match scene; empty once it is gone.
    static inline core::Ref<GameCanvasGroupCtrl> instance;

    core::Ref<ui::CanvasGroup> MainGameCG;           ///< the in-match controls and displays
    core::Ref<ui::CanvasGroup> joystickCanvasGroup;  ///< the on-screen joystick's layer

    void OnCreate() override;
    void OnDestroy() override;

    // Both groups seen, interactable and catching touches; a group not set is skipped.
    void Show();
    // Both groups transparent, inert and letting touches through; a group not set is skipped.
    void Hide();
    // Each tutorial step is reported as the named event "gt_guide".
    void GuidanceUIShow(GuidanceState state);
    [[nodiscard]] static const char* GuideName(GuidanceState state);
};

void RegisterGameCanvasGroupCtrlType();

// GameOverToggleItemCtrl: a toggle that carries out an end-of-match choice when switched on.
#pragma once

#include <cstdint>

#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Toggle;
}

// Switching the toggle on raises GameEvent::evtGameOver with `operation`; switching it off makes
// it interactive again. A revive toggle takes no press in the frame it is enabled, so the tap
// that opened its screen cannot revive as well, and none while it is disabled.
class GameOverToggleItemCtrl : public core::Behaviour {
public:
    core::Ref<ui::Toggle> t;
    GameOverOperationType operation = GameOverOperationType::none;  ///< set in the layout

    void changedValueListener(bool istrue);

    void OnEnable() override;
    void OnDisable() override;

private:
    core::Routine InteractableNextFrame();

    std::uint64_t listener_ = 0;
    bool listening_ = false;
    core::RoutineHandle wait_;
};

void RegisterGameOverToggleItemCtrlType();

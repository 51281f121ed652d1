// The end-of-match toggle: its operation on a switch-on, the revive toggle's one-frame guard.
#include "game/battle/hud/GameOverToggleItemCtrl.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Widgets.h"

// Listens at most once however often it is enabled: `listening_` holds until OnDisable removes the
// listener by the id kept in `listener_`.
void GameOverToggleItemCtrl::OnEnable() {
    ui::Toggle* toggle = t.Get();
    if (!toggle) return;
    if (!listening_) {
        listener_ = toggle->onValueChanged.AddListener([this](bool on) { changedValueListener(on); });
        listening_ = true;
    }
    if (operation == GameOverOperationType::revive) {
        toggle->SetInteractable(false);
        wait_ = StartRoutine(InteractableNextFrame());
    }
}

void GameOverToggleItemCtrl::OnDisable() {
    ui::Toggle* toggle = t.Get();
    // The wait ends before the toggle is locked; if it ran on, InteractableNextFrame would unlock
    // a toggle that is meant to stay locked.
    if (wait_.Running()) StopRoutine(wait_);
    if (!toggle) return;
    if (operation == GameOverOperationType::revive) toggle->SetInteractable(false);
    if (listening_) toggle->onValueChanged.RemoveListener(listener_);
    listening_ = false;
}

core::Routine GameOverToggleItemCtrl::InteractableNextFrame() {
    co_await core::NextFrame{};
    // The toggle is fetched again, as it may have gone during the frame of waiting.
    if (ui::Toggle* toggle = t.Get()) toggle->SetInteractable(true);
}

void GameOverToggleItemCtrl::changedValueListener(bool istrue) {
    if (istrue) {
        // A switch-on raises the event and leaves interactivity alone; the unlock below belongs to
        // the switch-off.
        GameEvent::evtGameOver.Raise(operation);
        return;
    }
    if (ui::Toggle* toggle = t.Get()) toggle->SetInteractable(true);
}

void RegisterGameOverToggleItemCtrlType() {
    core::RegisterType<GameOverToggleItemCtrl>("GameOverToggleItemCtrl")
        .Field("t", &GameOverToggleItemCtrl::t)
        .Field("operation", &GameOverToggleItemCtrl::operation);
}

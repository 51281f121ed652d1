// The game-over object's switch: listens from the first frame until destroyed.
#include "game/battle/hud/GameOverUICtrl.h"

#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

void GameOverUICtrl::willDie(bool show) {
    // An unset reference makes the event a no-op.
    if (core::GameObject* go = GameOver.Get()) go->SetActive(show);
}

void GameOverUICtrl::OnStart() {
    GameEvent::evtShowGameOverUIState.AddListener(this, &GameOverUICtrl::willDie);
    // Records that the listener was added, so OnDestroy removes it only if OnStart ran.
    listening_ = true;
}

void GameOverUICtrl::OnDestroy() {
    // The event outlives this object; a listener left behind would be called on a destroyed one.
    if (listening_) GameEvent::evtShowGameOverUIState.RemoveListener(this, &GameOverUICtrl::willDie);
}

void RegisterGameOverUICtrlType() {
    static bool done = false;
    // Repeat calls return here, so the type registers once.
    if (done) return;
    done = true;
    core::RegisterType<GameOverUICtrl>("GameOverUICtrl").Field("GameOver", &GameOverUICtrl::GameOver);
}

// GameOverUICtrl: switches a game-over object of a scene layout on and off with the display event.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace core {
class GameObject;
}

// The match runner raises the event with false when the player's tank is revived.
class GameOverUICtrl : public core::Behaviour {
public:
    void willDie(bool show);

    void OnStart() override;
    void OnDestroy() override;

    core::Ref<core::GameObject> GameOver;  ///< set in the layout

private:
    bool listening_ = false;
};

void RegisterGameOverUICtrlType();

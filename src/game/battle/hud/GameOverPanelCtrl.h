// GameOverPanelCtrl: a small result panel of a scene layout, filled from the kill chart when made.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace core {
class GameObject;
}
namespace ui {
class Button;
class Text;
}  // namespace ui

class GameOverPanelCtrl : public core::Behaviour {
public:
    // The panel while it exists.
    static inline core::Ref<GameOverPanelCtrl> instance;

    void OnCreate() override;
    void OnDestroy() override;

    // Set in the layout.
    core::Ref<core::GameObject> mvp;  ///< shown exactly when the player tops the chart
    core::Ref<ui::Button> x2Button, RestartButton;
    core::Ref<ui::Text> KillCount, CoinCount, X2CoinCount;

    int killCount = 0, coinCount = 0;

private:
    std::uint64_t x2Listener_ = 0, restartListener_ = 0;
};

void RegisterGameOverPanelCtrlType();

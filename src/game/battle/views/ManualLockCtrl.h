// Tap aim: a touch that lifts off the user interface presses the manual-aim entity.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventSystem.h"

namespace ui {
class Joystick;
}

// A scene behaviour of the battle scenes. Every touch-up that picked no user-interface element
// re-sends PutDownOn = true to the manual-aim entity, unless the last joystick drag ended with
// the joystick where it was when that drag began (then taps are blocked until a drag ends
// elsewhere). In the window the mouse is the touch.
class ManualLockCtrl : public core::Behaviour {
public:
    static constexpr float kStill = 0.01f;  ///< a drag that moved the joystick less than this ended where it began

    InputContext* inputctx = nullptr;
    ecs::Group* group = nullptr;       ///< input: ManualLock + PutDownOn
    core::Ref<ui::Joystick> joyStick;  ///< the stick "Move"
    bool isShotOnMove = false;         ///< the last joystick drag ended where it began
    core::Vector3 lastJoysticPos;      ///< the stick's position when the last drag began

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void OnMoveStart();
    void OnMoveEnd();
    void OnClick(const ui::EventSystem::TouchUp& gesture);

private:
    // Hears the current event system's touch-ups and the stick, when they came or changed.
    void Attach();
    void Detach();

    core::Ref<ui::EventSystem> events_;
    ui::ListenerId touchUp_ = 0;
    ui::ListenerId moveStart_ = 0;
    ui::ListenerId moveEnd_ = 0;
};

void RegisterManualLockCtrlType();

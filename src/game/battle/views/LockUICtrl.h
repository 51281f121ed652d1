// The lock ring's look: while its object is active the ring fades in and spins.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace render {
class Drawable;
}

// On the ring object under each tank view. Enabling restarts the fade from 0 (the lock pass
// shows the ring by activating the object); disabling stops both routines and sets the ring
// back to 0. The fade is written to "_LockOn", and to "_Alpha", through which the generic
// drawables show it.
class LockUICtrl : public core::Behaviour {
public:
    static constexpr float kSpinDegrees = 2.0f;  ///< per frame, about the ring's up axis
    static constexpr float kClose = 0.05f;       ///< this near 1 the fade lands on 1

    core::Ref<render::Drawable> LockRender;  ///< the ring's drawable on this object, taken when enabled

    void OnEnable() override;
    void OnDisable() override;

    // "_LockOn" of the ring now; 0 without a drawable.
    [[nodiscard]] float lockOn() const;

private:
    core::Routine LockRenderLerp();
    core::Routine RotateAnim();
    void SetLockOn(float value);

    core::RoutineHandle lerp_;
    core::RoutineHandle spin_;
};

void RegisterLockUICtrlType();

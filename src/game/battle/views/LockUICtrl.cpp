// The lock ring's fade and spin.
#include "game/battle/views/LockUICtrl.h"

#include <algorithm>
#include <cmath>

#include "game/frame/FPSCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Drawable.h"

namespace {
// Runs two routines on the ring object while it is enabled: one eases the drawable's "_LockOn" and
// "_Alpha" towards 1 and then ends, the other turns the transform a little each frame. The fade
// keeps no progress of its own but reads it back from the drawable every frame, so OnEnable has to
// fetch the drawable before it starts the routines.
const char* const kLockOn = "_LockOn";
const char* const kAlpha = "_Alpha";
}  // namespace

void LockUICtrl::OnEnable() {
    LockRender = GetComponent<render::Drawable>();
    lerp_ = StartRoutine(LockRenderLerp());
    spin_ = StartRoutine(RotateAnim());
}

void LockUICtrl::OnDisable() {
    StopRoutine(lerp_);
    StopRoutine(spin_);
    SetLockOn(0.0f);
}

float LockUICtrl::lockOn() const {
    const render::Drawable* ring = LockRender.Get();
    return ring != nullptr ? ring->properties.GetFloat(kLockOn) : 0.0f;
}

void LockUICtrl::SetLockOn(float value) {
    render::Drawable* ring = LockRender.Get();
    if (ring == nullptr) return;
    ring->properties.SetFloat(kLockOn, value);
    ring->properties.SetFloat(kAlpha, value);
}

core::Routine LockUICtrl::LockRenderLerp() {
    SetLockOn(0.0f);
    for (;;) {
        const float a = lockOn();
        // With a deltaTime of 0.02 and lerpValue 1 the step is 0.04, which takes 0.5 to 0.52. The
        // cap at 1 keeps a long frame from overshooting.
        const float step = std::min(1.0f, 2.0f * core::Time::deltaTime() * FPSCtrl::lerpValue());
        SetLockOn(a + (1.0f - a) * step);
        // Judged on the value before this frame's step.
        if (std::abs(a - 1.0f) < kClose) {
            SetLockOn(1.0f);
            co_return;
        }
        co_await core::NextFrame{};
    }
}

core::Routine LockUICtrl::RotateAnim() {
    while (isActiveAndEnabled()) {
        core::Transform* self = transform();
        // The angle is not scaled by time: a full turn takes 180 frames, however long they last.
        self->SetLocalRotation(self->localRotation() * core::Quaternion::AngleAxis(kSpinDegrees, core::Vector3::Up()));
        co_await core::NextFrame{};
    }
}

void RegisterLockUICtrlType() {
    core::RegisterType<LockUICtrl>("LockUICtrl");
}

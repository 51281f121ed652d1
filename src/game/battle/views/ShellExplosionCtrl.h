// An explosion view that plays its particles and ends its linked entity shortly after.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Drawable.h"

class ShellExplosionCtrl : public core::Behaviour {
public:
    static constexpr float kWaitSeconds = 0.5f;

    core::Ref<render::ParticleSystem> shellExplosion;  ///< the first one on the view or below

    // Every spawn, the first included: the particles restart and the wait begins again.
    void OnEnable() override;

    // Flags the linked entity Destroy after kWaitSeconds; an unlinked view is left alone.
    core::Routine wait1Second();
};

void RegisterShellExplosionCtrlType();

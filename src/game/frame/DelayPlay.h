// Shows an object a moment after its parent is shown.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class DelayPlay : public core::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Activates `delayObj`.
    void Show();

    float delayTime = 0.85f;              ///< seconds of game time
    core::Ref<core::Transform> delayObj;  ///< set in the scene
};

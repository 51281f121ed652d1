// The burst of gem pictures that fly to the gem counter after a free-gem reward.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class GemPartical : public core::Behaviour {
public:
    static constexpr int kGems = 5;

    core::Ref<core::GameObject> _obj;    ///< one gem picture, copied per gem
    core::Ref<core::GameObject> traget;  ///< where the gems fly
    float dis = 200;                     ///< half-width of the scatter square
    float sanTimmer = 0.2f;              ///< scatter time
    float disTimer = 0.1f;               ///< extra wait per gem before it flies
    float quTimmer = 0.5f;               ///< flight time
    float scal = 1;

    void Play();

private:
    core::Routine Fly(core::Ref<core::GameObject> gem, int i);
};

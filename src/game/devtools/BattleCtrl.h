// Prototype of the shrinking safe circle: a target circle inside the current one, which
// closes on it step by step.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class BattleCtrl : public core::Behaviour {
public:
    core::Ref<core::GameObject> Go;      ///< the target circle, a unit-diameter object scaled to its diameter
    core::Ref<core::GameObject> lastGo;  ///< the current circle
    float length = 10;                   ///< target radius
    float lastLength = 20;               ///< current radius
    core::Vector3 center;
    core::Vector3 lastCenter;
    float speed = 0;  ///< the last shrink step

    void OnStart() override;
    // Both circles back at their full sizes, at the origin.
    void resettt();
    // A new target centre, so that the target circle lies inside the current one.
    void test();
    // Closes the current circle on the target, one step every 5 frames; ends once the radii meet.
    core::Routine testing();
    // One step of `testing` with the given step length.
    void Step(float step);

private:
    void Rescale();
};

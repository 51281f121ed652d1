// The view of a tank's active magnet: whose magnet it is and how far it pulls.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

class MagnetCtrl : public core::Behaviour {
public:
    core::Ref<physics::SphereCollider> sphereCollider;  ///< the pull sphere, a trigger on the layer "Magnet"
    int ID = 0;                                         ///< the owner tank's ID, set when the view is made
    float range = 0.0f;                                 ///< the pull radius in world units, set when the view is made
};

void RegisterMagnetCtrlType();

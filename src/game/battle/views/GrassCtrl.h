// A bush of the map: its trigger volume, its id and its model.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/render/Drawable.h"

// A bush on the "Grass" layer; the contact handling (InGrass, the half-transparent bush) comes
// with the bush logic.
class GrassCtrl : public core::Behaviour {
public:
    int id = 0;  ///< placed bushes 1..39; grass patches take 40..999 from the patch registry
    core::Ref<physics::BoxCollider> boxCollider;  ///< the bush volume, a trigger
    bool isGrassModle = false;                    ///< true on the grass-patch template
    core::Vector3 colliderCenter;                 ///< the volume's normal centre, local
    core::Vector3 targetPos;                      ///< where a patch's volume moves shortly before it ends
    core::Ref<render::Drawable> mRand;            ///< the bush model (material value "_value"); may be empty
};

void RegisterGrassCtrlType();

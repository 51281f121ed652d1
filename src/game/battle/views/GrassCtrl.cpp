// The bush's scene values for templates.
#include "game/battle/views/GrassCtrl.h"

#include "platform/core/TypeRegistry.h"

void RegisterGrassCtrlType() {
    core::RegisterType<GrassCtrl>("GrassCtrl")
        .Field("id", &GrassCtrl::id)
        .Field("boxCollider", &GrassCtrl::boxCollider)
        .Field("isGrassModle", &GrassCtrl::isGrassModle)
        .Field("colliderCenter", &GrassCtrl::colliderCenter)
        .Field("targetPos", &GrassCtrl::targetPos)
        .Field("mRand", &GrassCtrl::mRand);
}

// The active magnet's view and its scene fields.
#include "game/battle/views/MagnetCtrl.h"

#include "platform/core/TypeRegistry.h"

void RegisterMagnetCtrlType() {
    core::RegisterType<MagnetCtrl>("MagnetCtrl")
        .Field("sphereCollider", &MagnetCtrl::sphereCollider)
        .Field("ID", &MagnetCtrl::ID)
        .Field("range", &MagnetCtrl::range);
}

// The tank base view behaviour.
#include "game/modes/idletd/TankBaseCtrl.h"

#include "platform/core/TypeRegistry.h"

void RegisterTankBaseCtrlType() {
    core::RegisterType<TankBaseCtrl>("TankBaseCtrl").Field("id", &TankBaseCtrl::id);
}

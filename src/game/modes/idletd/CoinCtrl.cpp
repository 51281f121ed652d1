// The coin view behaviour.
#include "game/modes/idletd/CoinCtrl.h"

#include "platform/core/TypeRegistry.h"

void RegisterCoinCtrlType() {
    core::RegisterType<CoinCtrl>("CoinCtrl")
        .Field("rotateSpeed", &CoinCtrl::rotateSpeed)
        .Field("isRotate", &CoinCtrl::isRotate);
}

// The trigger of the top-rank overlay.
#include "game/battle/hud/FPXCtrl.h"

#include "game/battle/hud/BattleFPXCtrl.h"
#include "platform/core/TypeRegistry.h"

void FPXCtrl::init() {
    BattleFPXCtrl::show();
}

void RegisterFPXCtrlType() {
    core::RegisterType<FPXCtrl>("FPXCtrl").Method("init", &FPXCtrl::init);
}

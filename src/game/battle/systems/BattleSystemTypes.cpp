#include "game/battle/systems/BattleSystemTypes.h"

#include "game/battle/hud/TimmingCtrl.h"
#include "game/battle/systems/GameCtrl.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/battle/views/GrassCtrl.h"
#include "game/battle/views/SpikeWeedTimeCtrl.h"
#include "game/battle/views/SpikeweedCtrl.h"
#include "game/battle/views/StabEffect.h"
#include "game/battle/views/TankInitCtrl.h"
#include "platform/core/TypeRegistry.h"

void RegisterBattleSystemTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<TestCtrl>("TestCtrl");
    RegisterGameCtrlType();
    RegisterTankInitCtrlType();
    RegisterTimmingTypes();
    RegisterGrassCtrlType();
    RegisterSpikeweedCtrlType();
    RegisterSpikeWeedTimeCtrlType();
    RegisterStabEffectType();
}

#include "game/battle/systems/BattleSystemTypes.h"

#include "game/battle/systems/TestCtrl.h"
#include "platform/core/TypeRegistry.h"

void RegisterBattleSystemTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<TestCtrl>("TestCtrl");
}

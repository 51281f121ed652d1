// The spike trap for templates; it has no scene values of its own.
#include "game/battle/views/SpikeweedCtrl.h"

#include "platform/core/TypeRegistry.h"

void RegisterSpikeweedCtrlType() {
    core::RegisterType<SpikeweedCtrl>("SpikeweedCtrl");
}

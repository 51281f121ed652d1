// The spike clock's scene values for templates.
#include "game/battle/views/SpikeWeedTimeCtrl.h"

#include "platform/core/TypeRegistry.h"

void RegisterSpikeWeedTimeCtrlType() {
    core::RegisterType<SpikeWeedTimeCtrl>("SpikeWeedTimeCtrl").Field("rend", &SpikeWeedTimeCtrl::rend);
}

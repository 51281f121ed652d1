// The services' behaviours by name for templates and scenes.
#include "game/services/ServiceTypes.h"

#include "game/services/AdMgr.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/UserAttribute.h"
#include "platform/core/TypeRegistry.h"

void RegisterServiceTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<AdMgr>("AdMgr").Method("GetServerConfig", &AdMgr::GetServerConfig);
    core::RegisterType<FlowAnalytics>("FlowAnalytics");
    core::RegisterType<UserAttribute>("UserAttribute");
}

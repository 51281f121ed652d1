/*
 * Writes one line to the log on Init and nothing else.
 */
#include "game/services/AdsforceMgr.h"

#include "platform/core/Log.h"

void AdsforceMgr::Init() {
    core::Logger::Info("adforce init");
}

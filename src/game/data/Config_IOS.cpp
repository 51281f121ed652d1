/*
 * Hands callers one shared record, built once on the first call.
 */
#include "game/data/Config_IOS.h"

const PlatformRecord& Config_IOS::Get() {
    static const PlatformRecord record = ReadPlatformRecord(core::AppSettings(), "Config_IOS");
    return record;
}

/*
 * Keeps the record in a function-local static, whose first initialisation is thread-safe.
 */
#include "game/data/Config_Android.h"

const PlatformRecord& Config_Android::Get() {
    static const PlatformRecord record = ReadPlatformRecord(core::AppSettings(), "Config_Android");
    return record;
}

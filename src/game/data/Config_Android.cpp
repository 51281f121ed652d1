#include "game/data/Config_Android.h"

const PlatformRecord& Config_Android::Get() {
    static const PlatformRecord record = ReadPlatformRecord("android");
    return record;
}

// The Android record of the platform services' strings, read from the settings
// when first used and never changed.
#pragma once

#include "game/data/PlatformRecord.h"

class Config_Android {
public:
    [[nodiscard]] static const PlatformRecord& Get();
};

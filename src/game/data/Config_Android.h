// The android platform strings of the advertising, analytics and sharing services,
// filled on first use and never changed.
#pragma once

#include "game/data/PlatformRecord.h"

class Config_Android {
public:
    [[nodiscard]] static const PlatformRecord& Get();
};

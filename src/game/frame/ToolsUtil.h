// Unix-time helpers.
#pragma once

#include "platform/save/DateTime.h"

class ToolsUtil {
public:
    ToolsUtil() = delete;
    // Whole seconds from 1970-01-01 00:00 UTC to the current UTC time (the engine's wall clock).
    [[nodiscard]] static int GetSecondsByCurrentTime();
    // The value written with no decimal places and read back: halves round away from zero.
    [[nodiscard]] static int float2Int(float value);
};

namespace JX::Tool {
class Data {
public:
    Data() = delete;
    // Seconds from 1970-01-01 00:00 to `dt`, both read as they are (no time-zone conversion).
    [[nodiscard]] static double TotalSeconds(save::DateTime dt);
};
}  // namespace JX::Tool

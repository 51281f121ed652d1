// The platform strings of the advertising, analytics and sharing services.
// They are settings, not code: "Config_Android.<FIELD>" and
// "Config_IOS.<FIELD>", shipped in assets/settings.json and overridable like
// every setting. APP_KEY is a secret: it is held masked and never logged.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Settings.h"

struct PlatformRecord {
    std::string SERVER_URL;  // empty: the advertising configuration is not fetched
    std::string BUGLY_ID;
    std::string SHARE_TEXT;
    std::string BANNER_ID_MOPUB;
    std::string INTER_ID_MOPUB;
    std::string REWARD_ID_MOPUB;
    std::string UPLTV_INTER_ID;
    std::string UPLTV_REWARD_ID;
    std::string FB_NATIVE_ID;
    std::string APP_ID;
    core::Secret APP_KEY;  // Reveal() only where it is sent
};

// Reads the record under the settings object named section ("Config_Android"
// or "Config_IOS").
[[nodiscard]] PlatformRecord ReadPlatformRecord(const core::Settings& settings, std::string_view section);

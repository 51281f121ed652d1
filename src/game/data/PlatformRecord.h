// The platform strings of the advertising, analytics and sharing services.
// They are settings, not code: the shipped defaults live in
// gamedata/PlatformConfig.json and the record is filled on first use.
// APP_KEY is a secret: never log or show it.
#pragma once

#include <string>
#include <string_view>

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
    std::string APP_KEY;
};

// Reads the record of one platform ("android" or "ios"). The one place that
// knows where the values come from; a missing value is empty and reported by
// its key only.
[[nodiscard]] PlatformRecord ReadPlatformRecord(std::string_view platform);

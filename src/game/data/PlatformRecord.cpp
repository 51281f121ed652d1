/*
 * Fills a platform record from settings by joining the section and each field name into a dotted
 * key, so section "Config_IOS" and field "APP_ID" read "Config_IOS.APP_ID".
 */
#include "game/data/PlatformRecord.h"

#include "platform/core/Log.h"

PlatformRecord ReadPlatformRecord(const core::Settings& settings, std::string_view section) {
    PlatformRecord record;
    auto read = [&](std::string_view field, std::string& into) {
        into = settings.GetString(core::Str(section, ".", field));
    };
    read("SERVER_URL", record.SERVER_URL);
    read("BUGLY_ID", record.BUGLY_ID);
    read("SHARE_TEXT", record.SHARE_TEXT);
    read("BANNER_ID_MOPUB", record.BANNER_ID_MOPUB);
    read("INTER_ID_MOPUB", record.INTER_ID_MOPUB);
    read("REWARD_ID_MOPUB", record.REWARD_ID_MOPUB);
    read("UPLTV_INTER_ID", record.UPLTV_INTER_ID);
    read("UPLTV_REWARD_ID", record.UPLTV_REWARD_ID);
    read("FB_NATIVE_ID", record.FB_NATIVE_ID);
    read("APP_ID", record.APP_ID);
    // Bypasses the read helper, which goes through GetString and fills plain strings; this field
    // is a core::Secret.
    record.APP_KEY = settings.GetSecret(core::Str(section, ".APP_KEY"));
    return record;
}

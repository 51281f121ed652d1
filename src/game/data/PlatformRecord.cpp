#include "game/data/PlatformRecord.h"

#include <nlohmann/json.hpp>

#include "game/data/GameDataLoader.h"
#include "platform/core/Log.h"

namespace {

constexpr std::string_view kPlatformConfigAsset = "gamedata/PlatformConfig.json";

}  // namespace

PlatformRecord ReadPlatformRecord(std::string_view platform) {
    PlatformRecord record;
    nlohmann::json root;
    if (const auto text = ReadGameAssetText(kPlatformConfigAsset)) {
        root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    }
    const std::string section(platform);
    if (!root.is_object() || !root.contains(section) || !root[section].is_object()) {
        core::ErrorChannel::Report(
            core::Str(kPlatformConfigAsset, ": no \"", section, "\" section; the platform services are off"));
        return record;
    }
    const nlohmann::json& values = root[section];
    auto read = [&](std::string_view key, std::string& into) {
        const auto it = values.find(std::string(key));
        if (it != values.end() && it->is_string()) {
            into = it->get<std::string>();
        } else {
            // Only the key is named: some of these values are secrets.
            core::ErrorChannel::Report(core::Str(kPlatformConfigAsset, ": ", section, ".", key, " is missing"));
        }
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
    read("APP_KEY", record.APP_KEY);
    return record;
}

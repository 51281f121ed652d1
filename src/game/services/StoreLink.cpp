#include "game/services/StoreLink.h"

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/Address.h"

namespace storelink {

std::optional<std::string> AddressProblem(std::string_view url) {
    if (url.empty()) return "not set";
    bool localHttp = false;
    if (std::optional<std::string> problem = net::AddressProblem(url, &localHttp)) return problem;
    // A browser or store is never sent to plain http, not even this machine's.
    if (localHttp) return "not an https address";
    return std::nullopt;
}

std::optional<std::string> CheckedAddress(std::string_view settingKey) {
    std::string url = core::AppSettings().GetString(settingKey);
    if (std::optional<std::string> problem = AddressProblem(url)) {
        core::ErrorChannel::Report(
            core::Str("the setting ", settingKey, " is not usable (", *problem, "); nothing opened"));
        return std::nullopt;
    }
    return url;
}

bool OpenStorePage() {
    std::optional<std::string> url = CheckedAddress(kStorePageSetting);
    if (!url) return false;
    // Headless the device records the address and opens nothing.
    (void)core::CurrentDevice().OpenUrl(*url);
    return true;
}

}  // namespace storelink

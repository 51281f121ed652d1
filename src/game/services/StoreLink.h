// The game's store page and share link: configured https addresses only, opened
// through the device's URL opener.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace storelink {

inline constexpr std::string_view kStorePageSetting = "store.pageUrl";
inline constexpr std::string_view kShareLinkSetting = "share.link";

// The setting's address when it is an https address with a host; otherwise
// nothing, with a report naming the setting (an empty setting is "not set").
[[nodiscard]] std::optional<std::string> CheckedAddress(std::string_view settingKey);
// The same check on an address itself: why it may not be opened, or nothing.
[[nodiscard]] std::optional<std::string> AddressProblem(std::string_view url);

// Hands the store page to the URL opener when its setting passes the check;
// false when the address was refused.
bool OpenStorePage();

}  // namespace storelink

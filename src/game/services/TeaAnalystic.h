// Named events: a name and its text properties, in order, to the native wrapper.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TeaAnalystic {
public:
    TeaAnalystic() = delete;

    // Properties in the order the receiver gets them; every value is text.
    using Properties = std::vector<std::pair<std::string, std::string>>;

    // Sends the event through the platform object when it has at least one
    // property; the wrapper receives the name and the properties written as
    // one compact JSON object.
    static void Analystic(const std::string& custom, const Properties& dic);

    // The shared values of the events' properties.
    static constexpr std::string_view kModeTimed = "限时战场";       ///< the timed battlefield
    static constexpr std::string_view kModeWilderness = "荒野乱斗";  ///< the wilderness brawl
    static constexpr std::string_view kModeTowerDefence = "塔防";
    static constexpr std::string_view kModeBrawl = "大乱斗";  ///< every other mode
    static constexpr std::string_view kAdVideo = "视频";
    static constexpr std::string_view kAdInterstitial = "插屏";

    // The mode of the current match (GlobalPersistanceData::CurrentGameMode) as the
    // events name it; the seasonal mode runs as free-for-all and reads so.
    [[nodiscard]] static std::string ModeLabel();
    // The player's level as the events' "lev".
    [[nodiscard]] static std::string PlayerLevel();
};

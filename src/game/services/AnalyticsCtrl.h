// The advert attribution label written to the log when an advert closes.
#pragma once

#include <string>
#include <string_view>

class AnalyticsCtrl {
public:
    AnalyticsCtrl() = delete;

    static void PostAttributionEvent(const std::string& adschannel);
    static void PostAttributionEventInter(const std::string& adschannel);

    // "iPhone", "iPad" or "other" by the device model's first three letters, any case.
    [[nodiscard]] static std::string DeviceKind(std::string_view deviceModel);
    // <adschannel><suffix>_<device kind>
    [[nodiscard]] static std::string AttributionLabel(const std::string& adschannel, std::string_view suffix,
                                                      std::string_view deviceModel);
};

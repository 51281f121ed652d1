// The user-attribute server's address from the settings.
#include "game/services/JxConst.h"

#include "platform/core/Settings.h"

std::string JxConst::BaseAnalyticsUrl() {
    std::string base = core::AppSettings().GetString("JxConst.BaseAnalyticsUrl");
    if (base.empty()) return base;
    if (base.back() != '/') base += '/';
    return base + "v1/event";
}

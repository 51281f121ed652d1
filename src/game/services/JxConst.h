// The constants of the maker's user-attribute event server.
#pragma once

#include <string>

class JxConst {
public:
    JxConst() = delete;

    // The event endpoint: the setting "JxConst.BaseAnalyticsUrl" (the server)
    // followed by "v1/event"; empty when no server is configured.
    [[nodiscard]] static std::string BaseAnalyticsUrl();

    static constexpr const char* usertime = "usertime";
    static constexpr const char* lanuchkey = "applanuch";
};

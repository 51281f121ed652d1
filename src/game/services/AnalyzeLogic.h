// The send hook of the second family of analytics events: does nothing unless
// an analytics service is attached.
#pragma once

#include <functional>
#include <string>

class AnalyzeLogic {
public:
    AnalyzeLogic() = delete;

    static void LogEvent(const std::string& category, const std::string& action, const std::string& label);
    static void LogEventNew(const std::string& category, const std::string& action, const std::string& label);

    using Service = std::function<void(const std::string&, const std::string&, const std::string&)>;
    static void AttachService(Service service) { service_ = std::move(service); }

private:
    static inline Service service_;
};

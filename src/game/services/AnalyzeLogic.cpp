// The second family's send hook.
#include "game/services/AnalyzeLogic.h"

void AnalyzeLogic::LogEvent(const std::string& category, const std::string& action, const std::string& label) {
    if (service_) service_(category, action, label);
}

// Kept beside LogEvent for an attached service that wants both; nothing calls it.
void AnalyzeLogic::LogEventNew(const std::string& /*category*/, const std::string& /*action*/,
                               const std::string& /*label*/) {}

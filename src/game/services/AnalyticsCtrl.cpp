// The advert attribution label: built and logged, sent nowhere.
#include "game/services/AnalyticsCtrl.h"

#include <cctype>

#include "platform/core/Log.h"

namespace {
// A desktop reports no phone model.
constexpr std::string_view kDeviceModel = "";

// Logged at error level although nothing has failed, so a filter on severity will show these lines
// among real errors.
void Post(const std::string& label) {
    core::Logger::Error("JxAds:" + label);
}
}  // namespace

// Lower-cases the model, drops leading white space and compares three letters: " iPad8,1" becomes
// "ipad8,1", its head is "ipa" and the answer is "iPad". A blank or shorter text ends as "other".
std::string AnalyticsCtrl::DeviceKind(std::string_view deviceModel) {
    std::string model;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char c : deviceModel) model += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto first = model.find_first_not_of(" \t\r\n");
    // A blank model must be caught here, since substr(npos) would throw.
    model = first == std::string::npos ? std::string() : model.substr(first);
    const std::string_view head = std::string_view(model).substr(0, 3);
    if (head == "iph") return "iPhone";
    if (head == "ipa") return "iPad";
    return "other";
}

std::string AnalyticsCtrl::AttributionLabel(const std::string& adschannel, std::string_view suffix,
                                            std::string_view deviceModel) {
    return adschannel + std::string(suffix) + "_" + DeviceKind(deviceModel);
}

void AnalyticsCtrl::PostAttributionEvent(const std::string& adschannel) {
    Post(AttributionLabel(adschannel, "_Reward", kDeviceModel));
}

void AnalyticsCtrl::PostAttributionEventInter(const std::string& adschannel) {
    Post(AttributionLabel(adschannel, "_Inter", kDeviceModel));
}

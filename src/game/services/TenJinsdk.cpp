/*
 * Takes the install-attribution data, checks the two fields it uses and passes on those that
 * qualify. DeferredDeeplinkCallback looks each field up through Checked, which asks ValueProblem
 * for a reason to refuse it. Both accepted values go out as analytics events, but only the channel
 * is also stored, where UserAttribute's event form later picks it up.
 */
#include "game/services/TenJinsdk.h"

#include "game/data/SaveKeys.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/Log.h"
#include "platform/save/Storage.h"

namespace {

// Plain ASCII ranges keep the result independent of the locale. Bytes of a multi-byte UTF-8 letter
// fall outside them, so accented letters are refused.
bool AllowedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.';
}

// The value when it may be used; otherwise a report naming the field, never the value.
const std::string* Checked(const std::map<std::string, std::string>& data, const char* field) {
    // The returned pointer refers into the caller's map and holds only while that entry lives. A
    // missing field gives null silently; a refused one gives null with a report.
    auto it = data.find(field);
    if (it == data.end()) return nullptr;
    if (std::optional<std::string> problem = TenJinsdk::ValueProblem(it->second)) {
        core::ErrorChannel::Report(core::Str("TenJinsdk: ignored \"", field, "\": ", *problem));
        return nullptr;
    }
    return &it->second;
}

}  // namespace

std::optional<std::string> TenJinsdk::ValueProblem(std::string_view value) {
    if (value.empty()) return "empty";
    // Length is counted in bytes: 64 pass, 65 are refused before any character is looked at.
    if (value.size() > kMaxValueLength) return core::Str("longer than ", kMaxValueLength, " characters");
    for (char c : value)
        if (!AllowedCharacter(c)) return "a character other than letters, digits, space, '_', '-' or '.'";
    return std::nullopt;
}

void TenJinsdk::OnStart() {
    core::Logger::Info("tenjin init");
}

void TenJinsdk::DeferredDeeplinkCallback(const std::map<std::string, std::string>& data) {
    core::Logger::Info("TenJinsdk:DeferredDeeplinkCallback");
    // The two fields are handled independently, so a refused or missing channel does not hold back
    // the campaign.
    if (const std::string* channel = Checked(data, "ad_network")) {
        core::Logger::Info(core::Str("InstallChannel: ", *channel));
        GameAnalysticCtrl::SendGA("InstallChannel", *channel, "1");
        save::PlayerPrefs& prefs = save::Shared().Prefs();
        prefs.SetString(savekeys::kChannel, *channel);
        prefs.Save();
    }
    if (const std::string* campaign = Checked(data, "campaign_id")) {
        core::Logger::Info(core::Str("InstallCampaign: ", *campaign));
        GameAnalysticCtrl::SendGA("InstallCampaign", *campaign, "1");
    }
}

// The phone's native wrapper as the game calls it, and the registry that says
// whether one is present. The method names are the wrapper class's own, so the
// platform layer reads one-to-one against it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace native {

// The object the wrapper sends its callbacks to, by method name, between frames.
inline constexpr std::string_view kCallbackObject = "AndroidPlatformWrapper";

class NativeWrapper {
public:
    virtual ~NativeWrapper() = default;

    virtual void initJxSDK(const std::string& configAddress) = 0;
    [[nodiscard]] virtual bool isJxRewardLoaded() = 0;
    // Plays a rewarded video; exactly one of the two named callbacks follows
    // (none when the advert is scripted never to report). Its text is a JSON
    // object whose "token" member gives `requestToken` back, so the game can
    // tell which request a report belongs to.
    virtual void showJxRewardAd(const std::string& tag, const std::string& finishCallback,
                                const std::string& failCallback, const std::string& requestToken) = 0;
    [[nodiscard]] virtual bool isJxInterLoaded() = 0;
    virtual void showJxInterAd(const std::string& tag, const std::string& finishCallback,
                               const std::string& failCallback) = 0;
    virtual void showJxFloatAd() = 0;
    virtual void hideJxFloatAd() = 0;
    // A named event with its properties as one JSON object.
    virtual void TAEventPropertie(const std::string& name, const std::string& jsonProperties) = 0;
    virtual void GameQuit() = 0;
    [[nodiscard]] virtual bool isPrivacySettingsButtonEnabled() = 0;
    virtual void PresentCMPForm() = 0;
    // The phone's share sheet with one text; a wrapper without one ignores it.
    virtual void Share(const std::string& /*text*/) {}
    // Asks the phone's current activity to let its splash screen go; without one, nothing.
    virtual void HideSplash() {}
};

// A named event's properties as the wrapper takes them: one compact JSON object,
// members in the given order, every value a string.
[[nodiscard]] std::string PropertiesToJson(const std::vector<std::pair<std::string, std::string>>& properties);

// The wrapper the platform layer talks to; null when none is present (the
// platform layer then answers false and does nothing, as without a phone).
[[nodiscard]] NativeWrapper* CurrentWrapper();
void SetCurrentWrapper(NativeWrapper* wrapper);

}  // namespace native

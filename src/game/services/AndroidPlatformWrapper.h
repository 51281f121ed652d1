// The bridge to the native wrapper: calls it by its own method names, and
// receives its callbacks as messages to the object "AndroidPlatformWrapper".
#pragma once

#include <cstdint>
#include <string>

#include "game/services/PlatformFactory.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace native {
class NativeWrapper;
}

class AndroidPlatformWrapper : public core::Behaviour {
public:
    // Made on first use on an object that survives scene loads.
    static AndroidPlatformWrapper& Instance();

    void initSDK();
    [[nodiscard]] bool isRewardLoaded();
    void showRewardedVideo(const std::string& tag, const std::string& requestToken);
    [[nodiscard]] bool isInterLoaded();
    void showInterAd();
    void showFloatAd();
    void hideFloatAd();
    void TAEventPropertie(const std::string& custom, const EventProperties& dic);
    void TAEventPropertie(const std::string& custom, const std::string& jsonStr);
    void GameQuit();
    [[nodiscard]] bool isPrivacySettingsButtonEnabled();
    void PresentCMPForm();
    void AnalyticsEvent(const std::string& category, const std::string& action, const std::string& label);

    // Callbacks, by the names passed along with each show call.
    void PlatformCallback_FinishRewardAd(std::string jsonStr);
    void PlatformCallback_FailedRewardAd(std::string jsonStr);
    void PlatformCallback_FinishInterAd(std::string jsonStr);
    void PlatformCallback_FailedInterAd(std::string jsonStr);

    // The native wrapper, absent until initSDK found one.
    native::NativeWrapper* jo = nullptr;
    // The name of the last callback that arrived (diagnostics).
    std::string lastCallback;

    // The request token a report's text carries ("token", text or number); 0 when it has none.
    [[nodiscard]] static std::uint64_t RequestToken(const std::string& jsonStr);

private:
    static inline core::Ref<AndroidPlatformWrapper> _instance;
};

// The one object every call to the phone's native layer goes through. The base
// answers false and does nothing; the Android variant forwards to the wrapper.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A named event's text properties, in the order they are sent.
using EventProperties = std::vector<std::pair<std::string, std::string>>;

class PlatformFactory {
public:
    virtual ~PlatformFactory() = default;

    // Made on first use (the Android variant).
    static PlatformFactory& Instance();
    // Replaces the platform object; tests and a run without a phone choose the variant.
    static void SetInstance(std::unique_ptr<PlatformFactory> platform) { _Instance = std::move(platform); }

    virtual void initSDK() {}
    virtual void ToAskIDFACustomAlertView() {}
    virtual void loadInterAd() {}
    virtual void showInterAd() {}
    [[nodiscard]] virtual bool isInterLoaded() { return false; }
    virtual void loadRewardedVideo() {}
    // `requestToken` comes back in the report's text, so a report is matched to its request.
    virtual void showRewardedVideo(const std::string& /*tag*/, const std::string& /*requestToken*/) {}
    [[nodiscard]] virtual bool isRewardLoaded() { return false; }
    virtual void showFloat() {}
    virtual void hideFloat() {}
    virtual void GameQuit() {}
    virtual void TAEventPropertie(const std::string& /*key*/, const std::string& /*jsonStr*/) {}
    virtual void TAEventPropertie(const std::string& /*key*/, const EventProperties& /*dic*/) {}
    virtual void AnalyticsEvent(const std::string& /*category*/, const std::string& /*action*/,
                                const std::string& /*label*/) {}
    [[nodiscard]] virtual bool isPrivacySettingsButtonEnabled() { return false; }
    virtual void PresentCMPForm() {}

protected:
    PlatformFactory() = default;
    [[nodiscard]] static std::unique_ptr<PlatformFactory> CreatePlatformInterface();

private:
    static inline std::unique_ptr<PlatformFactory> _Instance;
};

class AndroidPlatform final : public PlatformFactory {
public:
    AndroidPlatform() = default;
    void initSDK() override;
    void showInterAd() override;
    [[nodiscard]] bool isInterLoaded() override;
    void showRewardedVideo(const std::string& tag, const std::string& requestToken) override;
    [[nodiscard]] bool isRewardLoaded() override;
    void showFloat() override;
    void hideFloat() override;
    void GameQuit() override;
    void TAEventPropertie(const std::string& key, const std::string& jsonStr) override;
    void TAEventPropertie(const std::string& key, const EventProperties& dic) override;
    void AnalyticsEvent(const std::string& category, const std::string& action, const std::string& label) override;
    [[nodiscard]] bool isPrivacySettingsButtonEnabled() override;
    void PresentCMPForm() override;
};

// For running without a phone: nothing is ever loaded, every command is a no-op.
class EditorPlatform final : public PlatformFactory {
public:
    EditorPlatform() = default;
    void initSDK() override;
};

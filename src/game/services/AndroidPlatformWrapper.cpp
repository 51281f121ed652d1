#include "game/services/AndroidPlatformWrapper.h"

#include <exception>

#include "game/data/Config_Android.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/native/NativeWrapper.h"

AndroidPlatformWrapper& AndroidPlatformWrapper::Instance() {
    if (AndroidPlatformWrapper* held = _instance.Get()) return *held;
    core::GameObject* go = core::GameObject::Create(std::string(native::kCallbackObject));
    AndroidPlatformWrapper* wrapper = go->AddComponent<AndroidPlatformWrapper>();
    core::DontDestroyOnLoad(go);
    _instance = wrapper;
    return *wrapper;
}

void AndroidPlatformWrapper::initSDK() {
    try {
        jo = native::CurrentWrapper();
        if (jo) jo->initJxSDK(Config_Android::Get().SERVER_URL);
    } catch (const std::exception& e) {
        core::Logger::Info(core::Str("call java :", e.what()));
    }
}

bool AndroidPlatformWrapper::isRewardLoaded() {
    return jo && jo->isJxRewardLoaded();
}

void AndroidPlatformWrapper::showRewardedVideo(const std::string& tag) {
    if (jo) jo->showJxRewardAd(tag, "PlatformCallback_FinishRewardAd", "PlatformCallback_FailedRewardAd");
}

bool AndroidPlatformWrapper::isInterLoaded() {
    return jo && jo->isJxInterLoaded();
}

void AndroidPlatformWrapper::showInterAd() {
    // Every screen asks under the same tag.
    if (jo) jo->showJxInterAd("showInterAd", "PlatformCallback_FinishInterAd", "PlatformCallback_FailedInterAd");
}

void AndroidPlatformWrapper::showFloatAd() {
    if (jo) jo->showJxFloatAd();
}

void AndroidPlatformWrapper::hideFloatAd() {
    if (jo) jo->hideJxFloatAd();
}

void AndroidPlatformWrapper::TAEventPropertie(const std::string& custom, const EventProperties& dic) {
    core::Logger::Info(core::Str("AndroidPlatformWrapper TeaAnalystic:", custom));
    if (jo) jo->TAEventPropertie(custom, native::PropertiesToJson(dic));
}

void AndroidPlatformWrapper::TAEventPropertie(const std::string& custom, const std::string& jsonStr) {
    if (jo) jo->TAEventPropertie(custom, jsonStr);
}

void AndroidPlatformWrapper::GameQuit() {
    if (jo) jo->GameQuit();
}

bool AndroidPlatformWrapper::isPrivacySettingsButtonEnabled() {
    return jo && jo->isPrivacySettingsButtonEnabled();
}

void AndroidPlatformWrapper::PresentCMPForm() {
    if (jo) jo->PresentCMPForm();
}

void AndroidPlatformWrapper::AnalyticsEvent(const std::string&, const std::string&, const std::string& label) {
    core::Logger::Info(core::Str("AndroidPlatformWrapper AnalyticsEvent:", label));
}

void AndroidPlatformWrapper::PlatformCallback_FinishRewardAd(std::string jsonStr) {
    core::Logger::Info(core::Str("PlatformCallback_FinishRewardAd:", jsonStr));
    lastCallback = "PlatformCallback_FinishRewardAd";
    // The rewarded-video flow (IAP_Ad::ADPlaySuccess) hears this once it is built.
}

void AndroidPlatformWrapper::PlatformCallback_FailedRewardAd(std::string jsonStr) {
    core::Logger::Info(core::Str("PlatformCallback_FailedRewardAd:", jsonStr));
    lastCallback = "PlatformCallback_FailedRewardAd";
    // The rewarded-video flow (IAP_Ad::ADPlayFailed) hears this once it is built.
}

void AndroidPlatformWrapper::PlatformCallback_FinishInterAd(std::string jsonStr) {
    core::Logger::Info(core::Str("PlatformCallback_FinishInterAd:", jsonStr));
    lastCallback = "PlatformCallback_FinishInterAd";
}

void AndroidPlatformWrapper::PlatformCallback_FailedInterAd(std::string jsonStr) {
    core::Logger::Info(core::Str("PlatformCallback_FailedInterAd:", jsonStr));
    lastCallback = "PlatformCallback_FailedInterAd";
}

/*
 * Creates the one platform object on first use and passes the game's native calls on to the
 * AndroidPlatformWrapper singleton. The Android variant keeps no state of its own, so answers such
 * as whether an advert is loaded are asked afresh on each call. Calls that a variant doesn't
 * override fall back to the base, which does nothing or answers false.
 */
#include "game/services/PlatformFactory.h"

#include "game/services/AndroidPlatformWrapper.h"
#include "platform/core/Log.h"

PlatformFactory& PlatformFactory::Instance() {
    // An object given to SetInstance before the first call is used instead of the Android one.
    // Replacing it later destroys the old object, so callers shouldn't keep the returned
    // reference.
    if (!_Instance) _Instance = CreatePlatformInterface();
    return *_Instance;
}

std::unique_ptr<PlatformFactory> PlatformFactory::CreatePlatformInterface() {
    return std::make_unique<AndroidPlatform>();
}

void AndroidPlatform::initSDK() {
    AndroidPlatformWrapper::Instance().initSDK();
}

void AndroidPlatform::showInterAd() {
    core::Logger::Info("AndroidPlatform showInterAd");
    AndroidPlatformWrapper::Instance().showInterAd();
}

bool AndroidPlatform::isInterLoaded() {
    core::Logger::Info("AndroidPlatform isInterLoaded");
    return AndroidPlatformWrapper::Instance().isInterLoaded();
}

// The token must pass through unchanged: IAP_Ad accepts a report only if it carries the pending
// request's token.
void AndroidPlatform::showRewardedVideo(const std::string& tag, const std::string& requestToken) {
    core::Logger::Info("AndroidPlatform showRewardedVideo");
    AndroidPlatformWrapper::Instance().showRewardedVideo(tag, requestToken);
}

bool AndroidPlatform::isRewardLoaded() {
    // NoFill polls this about every 0.4 s while its content shows, so the line can repeat often in
    // the log.
    core::Logger::Info("AndroidPlatform isRewardLoaded");
    return AndroidPlatformWrapper::Instance().isRewardLoaded();
}

void AndroidPlatform::showFloat() {
    AndroidPlatformWrapper::Instance().showFloatAd();
}
void AndroidPlatform::hideFloat() {
    AndroidPlatformWrapper::Instance().hideFloatAd();
}
void AndroidPlatform::GameQuit() {
    AndroidPlatformWrapper::Instance().GameQuit();
}

void AndroidPlatform::TAEventPropertie(const std::string& key, const std::string& jsonStr) {
    AndroidPlatformWrapper::Instance().TAEventPropertie(key, jsonStr);
}

// Takes the properties as pairs, where the overload above takes text that is already JSON; each
// goes to the wrapper's matching overload.
void AndroidPlatform::TAEventPropertie(const std::string& key, const EventProperties& dic) {
    AndroidPlatformWrapper::Instance().TAEventPropertie(key, dic);
}

void AndroidPlatform::AnalyticsEvent(const std::string& category, const std::string& action, const std::string& label) {
    core::Logger::Info(core::Str("AndroidPlatform AnalyticsEvent:", label));
    AndroidPlatformWrapper::Instance().AnalyticsEvent(category, action, label);
}

bool AndroidPlatform::isPrivacySettingsButtonEnabled() {
    return AndroidPlatformWrapper::Instance().isPrivacySettingsButtonEnabled();
}

void AndroidPlatform::PresentCMPForm() {
    AndroidPlatformWrapper::Instance().PresentCMPForm();
}

// The only override here. isInterLoaded stays false from the base, so JxAdsCtrl stops before
// showing anything.
void EditorPlatform::initSDK() {
    core::Logger::Info("EditorPlatform initSDK");
}

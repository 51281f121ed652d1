/*
 * Passes the game's requests on to the native wrapper and turns its replies into calls on the
 * advert code. initSDK fetches the wrapper into jo; while jo is null, queries answer false and
 * requests are dropped. A show request hands over the names of two callback methods, and the reply
 * later arrives as text at one of them. That callback notes its own name in lastCallback and then
 * informs IAP_Ad for rewarded adverts or JxAdsCtrl for interstitials.
 */
#include "game/services/AndroidPlatformWrapper.h"

#include <exception>

#include "game/data/Config_Android.h"
#include "game/services/IAP_Ad.h"
#include "game/services/JxAdsCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/native/NativeWrapper.h"

// The object must carry the name native::kCallbackObject, because replies are addressed to an
// object by name. If the held reference yields null a new wrapper is made, and its jo stays null
// until initSDK runs on it.
AndroidPlatformWrapper& AndroidPlatformWrapper::Instance() {
    if (AndroidPlatformWrapper* held = _instance.Get()) return *held;
    core::GameObject* go = core::GameObject::Create(std::string(native::kCallbackObject));
    AndroidPlatformWrapper* wrapper = go->AddComponent<AndroidPlatformWrapper>();
    core::DontDestroyOnLoad(go);
    _instance = wrapper;
    return *wrapper;
}

// A failure is logged and goes no further. Since jo is set before initJxSDK is called, an
// exception from that call leaves jo in place and later requests still reach the wrapper.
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

void AndroidPlatformWrapper::showRewardedVideo(const std::string& tag, const std::string& requestToken) {
    // The two names must match the callback methods' spelling exactly, so rename them together.
    // The token is what RequestToken looks for in the reply.
    if (jo) jo->showJxRewardAd(tag, "PlatformCallback_FinishRewardAd", "PlatformCallback_FailedRewardAd", requestToken);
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

// Converts the properties to JSON, so that both overloads hand the wrapper the same form of text.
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

// Only the label is logged; category and action are ignored and the native wrapper is not called.
void AndroidPlatformWrapper::AnalyticsEvent(const std::string&, const std::string&, const std::string& label) {
    core::Logger::Info(core::Str("AndroidPlatformWrapper AnalyticsEvent:", label));
}

void AndroidPlatformWrapper::PlatformCallback_FinishRewardAd(std::string jsonStr) {
    core::Logger::Info(core::Str("PlatformCallback_FinishRewardAd:", jsonStr));
    lastCallback = "PlatformCallback_FinishRewardAd";
    // The report goes out even when the text holds no usable token; IAP_Ad then receives 0.
    IAP_Ad::ADPlaySuccess(RequestToken(jsonStr));
}

void AndroidPlatformWrapper::PlatformCallback_FailedRewardAd(std::string jsonStr) {
    core::Logger::Info(core::Str("PlatformCallback_FailedRewardAd:", jsonStr));
    lastCallback = "PlatformCallback_FailedRewardAd";
    IAP_Ad::ADPlayFailed(RequestToken(jsonStr));
}

void AndroidPlatformWrapper::PlatformCallback_FinishInterAd(std::string jsonStr) {
    core::Logger::Info(core::Str("PlatformCallback_FinishInterAd:", jsonStr));
    lastCallback = "PlatformCallback_FinishInterAd";
    JxAdsCtrl::OnInterstitialClosed();
}

// Failure ends in the same call as a normal finish, so only the log and lastCallback tell the two
// apart.
void AndroidPlatformWrapper::PlatformCallback_FailedInterAd(std::string jsonStr) {
    core::Logger::Info(core::Str("PlatformCallback_FailedInterAd:", jsonStr));
    lastCallback = "PlatformCallback_FailedInterAd";
    JxAdsCtrl::OnInterstitialClosed();
}

// Broken JSON, a root that is not an object, a missing token, and a negative or fractional number
// all give 0, so 0 cannot serve as a real token.
std::uint64_t AndroidPlatformWrapper::RequestToken(const std::string& jsonStr) {
    auto parsed = core::ParseJson(jsonStr);
    if (!parsed.Ok() || !parsed.tree->is_object()) return 0;
    auto it = parsed.tree->find("token");
    if (it == parsed.tree->end()) return 0;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (!it->is_string()) return 0;
    const std::string& text = it->get_ref<const std::string&>();
    std::uint64_t value = 0;
    for (char c : text) {
        // Checked before multiplying, so the value cannot wrap: the limit is 1844674407370955160,
        // and ten times that plus 9 still fits in 64 bits. A sign, a space or any other non-digit
        // rejects the whole text.
        if (c < '0' || c > '9' || value > (UINT64_MAX - 9) / 10) return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // "42" goes through 4 to 42; an empty text skips the loop and gives 0.
    return value;
}

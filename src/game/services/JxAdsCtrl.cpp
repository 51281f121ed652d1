// The interstitial gate.
#include "game/services/JxAdsCtrl.h"

#include "game/services/PlatformFactory.h"
#include "platform/core/Log.h"

void JxAdsCtrl::ShowInterstitial(std::function<void()> onComplete) {
    PlatformFactory& platform = PlatformFactory::Instance();
    if (!platform.isInterLoaded()) {
        core::Logger::Info("interstitial not loaded");
        return;
    }
    // An empty argument leaves the stored callback as it is.
    if (onComplete) onComplete_ = std::move(onComplete);
    platform.showInterAd();
}

void JxAdsCtrl::OnInterstitialClosed() {
    // Taken out and cleared before it runs, so a callback that requests another interstitial can
    // store its own, and a second report runs nothing.
    auto done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}

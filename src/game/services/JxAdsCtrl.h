// The interstitial gate: shows an interstitial through the platform object only
// when the native layer has one loaded.
#pragma once

#include <functional>

class JxAdsCtrl {
public:
    static inline bool AutoLoadAd = true;

    // Nothing is shown (and `onComplete` is dropped) while none is loaded;
    // otherwise `onComplete` runs when the native layer reports it closed.
    static void ShowInterstitial(std::function<void()> onComplete);
    // The native layer's interstitial report, finished or failed alike.
    static void OnInterstitialClosed();

    static void ResetForTests() { onComplete_ = nullptr; }

private:
    static inline std::function<void()> onComplete_;
};

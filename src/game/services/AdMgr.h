// The advertising manager: the remotely tunable values, their defaults and the
// one configuration request per launch that overwrites them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/json/Json.h"
#include "platform/rx/Observable.h"
#include "platform/save/DateTime.h"

// A behaviour of the first scene that survives scene loads. Every value below
// is read directly by the screens and systems that use it; until the request
// has ended they read the defaults. Nothing of the configuration is saved
// except the country of the last good reply.
class AdMgr : public core::Behaviour {
public:
    static inline core::Ref<AdMgr> Instance;

    // The member of the reply that holds the settings.
    static constexpr std::string_view App_Config_KEY = "conf";

    // ---- the values, in the order the reply is read ----
    static inline int NewUserNoAdTime = 0;     ///< seconds
    static inline int NewUserNoAdDayTime = 0;  ///< days
    static inline int InterAdsInteral = 30;    ///< seconds
    static inline int InterAdsCount = 3;       ///< games
    static inline int Gift_Time = 60;
    static inline int AdBreak_Switch = 0;
    static inline float AdBreak_Time = 0.0f;
    static inline int GetBanner = 0;
    static inline int BannerStartShow = 0;  ///< seconds
    static inline int settlementrevivekill = 0;
    static inline int settlementrevivetask = 100;
    static inline int settlementrevivelevel = 1;
    static inline int Bigrevivekill = 0;
    static inline int Bigrevivetask = 100;
    static inline int Bigrevivelevel = 1;
    static inline int PorpTimeConfig = 120;  ///< timed match length, seconds
    static inline int reviveCount = 2;       ///< revives allowed per match
    static inline int isShowNativeAd = 0;
    static inline float lastVedioWatchDis = 3.0f;  ///< minutes
    static inline int interChangeToVedioTimes = 0;
    static inline int interCout = 0;            ///< match ends seen in this run
    static inline int AltAdChannel_Switch = 1;  ///< the alternative advert channel; read by nothing
    static inline int lockLevel = 2;            ///< player level that unlocks the third mode
    static inline int GA_Flow_Switch = 1;       ///< usage steps are recorded and posted while not 0
    static inline int isShowInterOnFirstEnd = 0;
    static inline int notification1 = 1;
    static inline int notification2 = 1;
    static inline int notification3 = 1;
    static inline int notification4 = 1;
    static inline float invokeShowGiveUpTime = 3.0f;  ///< seconds
    static inline int isInvokeShowGiveup = 0;
    static inline float freeUpPercent = 0.0f;  ///< chance 0 to 1
    // Keys that are never read: these stay 0.
    static inline int NoAdsInterval = 0;
    static inline int isShowTajoy = 0;

    // How long the request may take in all; tests shorten it.
    static inline std::chrono::milliseconds RequestTimeout{15'000};

    // ---- instance state ----
    std::vector<std::string> _bannerAdUnits;
    std::vector<std::string> _interstitialAdUnits;
    std::vector<std::string> _rewardedVideoAdUnits;
    save::DateTime Jx_First_Start{};
    bool isShowAd = false;
    std::unique_ptr<rx::ReactiveProperty<int>> LockLevelProperty;  ///< lockLevel once the request has ended
    std::string jxCountryCode = "-1";
    std::string lockLevel_key = "lockLevel";
    std::string lastVedioWatchDis_key = "lastVedioWatchDis";
    std::string interChangeToVedioTimes_key = "interChangeToVideoCount";
    std::string url;  ///< the request address; empty when none is configured

    // Interstitial pacing state; nothing in the game paces by it.
    int playedGameCount = 0;
    save::DateTime lastShowAdTime{};
    std::function<void()> adPlayClosedCallBack;  ///< the interstitial-closed action

    void OnCreate() override;
    void OnDestroy() override;
    // The app is back: a rewarded video that has not reported gets its last chance.
    void OnFocus(bool hasFocus) override;
    // Ends a rewarded video that never reports, so the game is never left stopped.
    void OnUpdate() override;

    // Asks the platform to play a rewarded video; the first of a run of
    // unreported ones also pauses the music and clears the video-ready flag.
    void ShowReward(const std::string& tag, const std::string& requestToken);
    void ShowInterstitial();
    void setGameCount();
    void setLastShowAdTime();

    // Starts the request, or tries again in a second while the network is unreachable.
    void GetServerConfig();

    // Whole Unix seconds now, truncated to 32 bits and widened.
    [[nodiscard]] static long long GetSecondsByCurrentTime();

    // One value of `jsonNode` by key. Falls back (with a log line when the node
    // is not an object) when the key is missing or its text is not a number.
    [[nodiscard]] static int LoadJson(const json::Reader& jsonNode, std::string_view key, int defaultValue);
    [[nodiscard]] static float LoadJson(const json::Reader& jsonNode, std::string_view key, float defaultValue);

    // Every value back to its built-in default.
    static void SetDefaults();
    // Reads a reply's text into the values and the stored country; false on the
    // "Server Error:" path. Public so a reply can be checked without a server.
    static bool ApplyReply(const std::string& text, std::string& countryCode);

private:
    core::Routine RequestRoutine(std::string address);
    core::Routine RetryLater();
    void Finish();
    static void RaiseServerFinish();
    static std::string CountryForRequest();
};

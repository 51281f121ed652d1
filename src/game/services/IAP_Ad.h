// The rewarded-video flow: availability, the one pending reward callback, the
// request through the platform layer, its report back, and the interstitial
// request at the end of a match.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/RewardInfo.h"
#include "game/data/SaveKeys.h"
#include "platform/rx/Observable.h"

// Used only through its statics.
class IAP_Ad {
public:
    using Action = std::function<void()>;

    // One request's reward. Both steps first do the common bookkeeping
    // (the video counters, the manager's showing flag, the music back).
    class AdCallback {
    public:
        virtual ~AdCallback() = default;
        virtual void Done();    ///< the video was watched to the end
        virtual void Failed();  ///< it was not
    };

    class AdCallbackTank;
    class AdCallbackFreeTank;
    class AdCallbackGem;
    class AdCallbackDoubleCoin;
    class AdCallBackBuffer;
    class AdCallbackRevive;
    class AdCallBackCommon;

    // Where a reward reaches a screen that is built elsewhere. Each hook is
    // called only under the condition its screen sets (that screen is open);
    // an empty hook does nothing.
    struct ScreenHooks {
        Action FreeCallBack;                        ///< MainMenuUICtrl::FreeCallBack, while the main menu is open
        std::function<void(int)> SelectTankIDView;  ///< MainMenuUICtrl::SelectTankIDView(id, true, WatchVideo, 0)
        Action resetTime;                           ///< MainMenuUICtrl::resetTime, while the main menu is open
        Action doubleText;                          ///< GameOverUIController::doubleText, while that screen exists
        Action reviveTimesUp;                       ///< GameOverUIController::reviveTimes + 1
        Action DestoryUI;                           ///< PlayerDiedUICtrl::DestoryUI, while that screen exists
        std::function<void(bool)> gameOverShow;     ///< GameOverUIController::gameOverShow
        std::function<int()> shownTankID;           ///< the main menu's shown tank, for the trial-video analytics
    };
    static inline ScreenHooks hooks;

    // ---- statics of the flow ----
    // The video-ready flag: false at start, when the advert manager starts and
    // whenever a video starts; only the developer toggle sets it true.
    static inline rx::ReactiveProperty<bool> IsVideoADPlayable{false};
    // The pending reward callback: at most one.
    static inline std::vector<std::unique_ptr<AdCallback>> callbackList;
    static constexpr const char* IsFirstDiedNewuserKey = savekeys::kIsFirstDiedNewuserKey;
    // True while the current match end is the installation's first.
    static inline bool IsFirstDiedNewuser = false;

    // How long after the app comes back a report may still arrive before the
    // video counts as failed, and the longest a video may stay unreported at all.
    static inline float kReportGraceSeconds = 1.0f;
    static inline float kNoReportLimitSeconds = 180.0f;

    // ---- the rewarded video ----
    [[nodiscard]] static bool GetIsVideoADPlayable(int watchId);
    static void SetIsVideoADPlayable(bool Playable);
    static void OnAdPlayed();
    // The one entry: with no video loaded, tip 197 and the no-fill notice; the
    // callback is dropped. Otherwise the request goes out; `OnVideoPlaying`
    // runs once just before.
    static void ShowAD(std::unique_ptr<AdCallback> callback, Action OnVideoPlaying = nullptr);
    // The reports. Only the pending request's token is accepted; a late,
    // repeated or foreign report (token 0 included) changes nothing.
    static void ADPlaySuccess(std::uint64_t token);
    static void ADPlayFailed(std::uint64_t token);

    // The token of the pending request; 0 when none is pending.
    [[nodiscard]] static std::uint64_t PendingToken() { return pending_ ? pending_->token : 0; }
    // The app has focus again: a report still missing shortly after counts as failure.
    static void OnFocusRegained();
    // Per frame: ends an unreported video as failure once its time is up.
    static void CheckPendingVideo();

    // ---- the interstitial ----
    // The request of the end-of-match screens; nothing at the installation's first match end.
    static void ShowInterAd();
    // The end-of-match screen's entry: marks the installation's first match end
    // (saved once) and then requests the interstitial.
    static void OnMatchEnd();

    static void ResetForTests();

private:
    struct Pending {
        std::uint64_t token = 0;
        double requestedAt = 0;          ///< real seconds
        std::optional<double> reportBy;  ///< set when the app came back
    };
    static void RequestVideo(std::unique_ptr<AdCallback> callback, Action OnVideoPlaying);
    static void RaiseWatchCounters(int videoId);
    // Takes the pending callback out, restores time, and gives it to the caller.
    static std::unique_ptr<AdCallback> TakePending(std::uint64_t token, const char* report);

    static inline std::optional<Pending> pending_;
    static inline std::uint64_t nextToken_ = 1;
};

// ---- the callbacks, one per kind of reward ----

class IAP_Ad::AdCallbackTank : public IAP_Ad::AdCallback {
public:
    explicit AdCallbackTank(int tankID) : tankID(tankID) {}
    void Done() override;
    void Failed() override;
    int tankID;
};

class IAP_Ad::AdCallbackFreeTank : public IAP_Ad::AdCallback {
public:
    AdCallbackFreeTank(int tankID, Action callBack) : callBack(std::move(callBack)), tankID(tankID) {}
    void Done() override;
    void Failed() override;
    Action callBack;
    int tankID;
};

class IAP_Ad::AdCallbackGem : public IAP_Ad::AdCallback {
public:
    AdCallbackGem(int Count, std::string GoodName, Action callBack)
        : callBack(std::move(callBack)), Count(Count), GoodName(std::move(GoodName)) {}
    void Done() override;
    Action callBack;
    int Count;
    std::string GoodName;
};

class IAP_Ad::AdCallbackDoubleCoin : public IAP_Ad::AdCallback {
public:
    AdCallbackDoubleCoin(int Count, Action callback) : callback(std::move(callback)), Count(Count) {}
    void Done() override;
    Action callback;
    int Count;
};

class IAP_Ad::AdCallBackBuffer : public IAP_Ad::AdCallback {
public:
    AdCallBackBuffer(RewardGood rewardGood, Action successEvent)
        : rewardGood(rewardGood), successEvent(std::move(successEvent)) {}
    void Done() override;
    RewardGood rewardGood;
    Action successEvent;
};

class IAP_Ad::AdCallbackRevive : public IAP_Ad::AdCallback {
public:
    explicit AdCallbackRevive(ReviveType type) : type(type) {}
    void Done() override;
    void Failed() override;
    ReviveType type;
};

class IAP_Ad::AdCallBackCommon : public IAP_Ad::AdCallback {
public:
    AdCallBackCommon(Action doneEnvent, Action failedEvent)
        : doneEnvent(std::move(doneEnvent)), failedEvent(std::move(failedEvent)) {}
    void Done() override;
    void Failed() override;
    Action doneEnvent;
    Action failedEvent;
};

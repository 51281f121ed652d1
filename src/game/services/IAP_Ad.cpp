// The rewarded-video request, its report and time-out, and the interstitial request.
#include "game/services/IAP_Ad.h"

#include <limits>
#include <string>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/SaveKeys.h"
#include "game/data/TaskMgr.h"
#include "game/frame/MusicCtrl.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/PathManager.h"
#include "game/frame/TipsCtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/InterChangeToVedio.h"
#include "game/services/JxAdsCtrl.h"
#include "game/services/NetWork.h"
#include "game/services/PlatformFactory.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/WebClient.h"
#include "platform/save/Storage.h"

namespace {

// Runs rewarded videos one request at a time, from the check that a video is loaded to the reward
// or the failure. RequestVideo stores the callback and a numbered pending entry, stops game time
// and hands the request to the advertising manager. The result returns through ADPlaySuccess or
// ADPlayFailed with that number; TakePending accepts it only while it is pending, then restores
// sound and time before the callback runs. CheckPendingVideo has to be called regularly, since it
// ends requests that never report. The end of a match leads to the interstitial, except the first
// time on a save.
double RealNow() {
    return core::Engine::Current().realtimeSinceStartup();
}

// The availability hook of each placement that reports one.
void ReportLoaded(int watchId, bool ready) {
    // Numbers 8 and 13 have no event and fall through to the default.
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    switch (watchId) {
        case 0:
            ga.GA_ReviveVideoloaded(ready);
            break;
        case 1:
            ga.GA_GiftVideoloaded(ready);
            break;
        case 2:
            ga.GA_SettlementReviveVideoloaded(ready);
            break;
        case 3:
            ga.GA_DemoVideoloaded(ready);
            break;
        case 4:
            ga.GA_GemVideoloaded(ready);
            break;
        case 5:
            ga.GA_CoinBufferVideoloaded(ready);
            break;
        case 6:
            ga.GA_GemBufferVideoloaded(ready);
            break;
        case 7:
            ga.GA_ExpBufferVideoloaded(ready);
            break;
        case 9:
            ga.GA_OfflineVideoloaded(ready);
            break;
        case 10:
            ga.GA_TankUpgradeVideoloaded(ready);
            break;
        case 11:
            ga.GA_TankUpgradeReudceTimeVideoloaded(ready);
            break;
        case 12:
            ga.GA_MainGemWatchAdVideoloaded(ready);
            break;
        case 14:
            ga.GA_SkillUpgradeVideoloaded(ready);
            break;
        case 15:
            ga.GA_CheckInVideoloaded(ready);
            break;
        case 16:
            ga.GA_IdleTDSkill1Videoloaded(ready);
            break;
        case 17:
            ga.GA_IdleTDSkill2Videoloaded(ready);
            break;
        case 18:
            ga.GA_IdleTDTryTankPieceVideoloaded(ready);
            break;
        default:
            break;
    }
}

// Tells the player there is nothing to watch: no network, or no video yet.
void ShowNoVideoNotice() {
    PanelMgr& panels = PanelMgr::Instance();
    // A page that is already there is reused, so a second refusal changes its text instead of
    // opening another.
    NetWork* notice = PanelMgr::GetPage<NetWork>();
    if (!notice) notice = panels.OpenPanel<NetWork>(PathManager::noadLoadPanel);
    if (!notice) return;  // the template is missing; reported by the manager
    if (net::Shared().IsReachable())
        notice->ShowNoFill();
    else
        notice->ShowNoNet();
}

}  // namespace

// Only 8 returns the ready flag. Other numbers return true whatever the flag says, and those with
// an event report the flag on the way; ShowAD makes its own check for a loaded video.
bool IAP_Ad::GetIsVideoADPlayable(int watchId) {
    if (watchId == 8) return IsVideoADPlayable.Value();
    if (watchId >= 0 && watchId <= 18 && watchId != 13) ReportLoaded(watchId, IsVideoADPlayable.Value());
    return true;
}

void IAP_Ad::SetIsVideoADPlayable(bool Playable) {
    IsVideoADPlayable.SetValue(Playable);
}

void IAP_Ad::OnAdPlayed() {
    IsVideoADPlayable.SetValue(false);
}

void IAP_Ad::ShowAD(std::unique_ptr<AdCallback> callback, Action OnVideoPlaying) {
    if (!PlatformFactory::Instance().isRewardLoaded()) {
        // The tips object may not exist, and the notice below is shown either way.
        if (TipsCtrl* tips = TipsCtrl::instance()) tips->setTips("197");
        ShowNoVideoNotice();
        return;  // the reward is dropped: neither step runs
    }
    RequestVideo(std::move(callback), std::move(OnVideoPlaying));
}

void IAP_Ad::RequestVideo(std::unique_ptr<AdCallback> callback, Action OnVideoPlaying) {
    // A request while one is pending replaces it; the old one's report is then foreign.
    callbackList.clear();
    // The replaced request's callback has been destroyed with neither Done nor Failed called.
    pending_.reset();
    // Runs before the manager is asked, so it has run even when the request fails at once.
    if (OnVideoPlaying) OnVideoPlaying();
    FlowAnalytics::Record("va");
    callbackList.push_back(std::move(callback));
    // Each request takes a new number, so a late report for an earlier video cannot pay out the
    // current one.
    const std::uint64_t token = nextToken_++;
    // Filled in before ShowReward, so a report that comes back during that call already finds its
    // request. The report deadline stays empty until focus returns.
    pending_ = Pending{token, RealNow(), std::nullopt};
    // The placement is read from the shared controller, so the caller must set videoId before
    // asking for the video.
    const int videoId = GameAnalysticCtrl::Instance().videoId;
    RaiseWatchCounters(videoId);
    if (PlatformFactory::Instance().isRewardLoaded()) MusicCtrl::Mute();
    core::Time::SetTimeScale(0.0f);
    AdMgr* manager = AdMgr::Instance.Get();
    if (!manager) {
        // Nothing could show it: end the request at once rather than leave the game stopped.
        core::ErrorChannel::Report("IAP_Ad: no advertising manager; the video request fails");
        // Takes the normal failure path, which lifts the pause and calls Failed.
        ADPlayFailed(token);
        return;
    }
    manager->ShowReward(std::to_string(videoId), std::to_string(token));
}

// Counts the request, not a finished video: it runs before the manager is asked, and a failure
// does not take the count back.
void IAP_Ad::RaiseWatchCounters(int videoId) {
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    switch (videoId) {
        case 0:
            ga.GA_ReviveVideoWatch();
            FlowAnalytics::Record("g");
            break;
        case 1:
            ga.GA_InterVideoWatch();
            break;
        case 2:
            ga.GA_GiftVideoWatch();
            break;
        case 3: {
            // A screen that shows a tank other than the current one can supply its number through
            // the hook; otherwise the current tank is reported.
            const int shown = hooks.shownTankID ? hooks.shownTankID() : GlobalPersistanceData::MyCurrentTankID.Value();
            ga.GA_DemoVideoWatch(shown);
            break;
        }
        case 4:
            ga.GA_GemVideoWatch();
            break;
        case 5:
            ga.GA_CoinBufferVedioWatch();
            break;
        case 6:
            ga.GA_GemBufferVedioWatch();
            break;
        case 7:
            ga.GA_ExpBufferVedioWatch();
            break;
        case 9:
            ga.GA_OfflineVedioWatch();
            break;
        case 10:
            ga.GA_UpdateRewardCoinVedioWatch();
            break;
        case 11:
            ga.GA_UpdateReduceTimeVedioWatch();
            break;
        case 12:
            ga.GA_MainWatchGemAdVedioWatch();
            break;
        case 13:
            ga.GA_UpFreeAdVedioWatch();
            break;
        case 14:
            ga.GA_UpdateSkillRewardCoinVedioWatch();
            break;
        default:
            break;  // 8, 15 to 18 and unknown numbers count nothing
    }
}

// The one way a request ends with a result. An unknown, repeated or zero token returns null and
// leaves the pending request, the sound and the time scale untouched.
std::unique_ptr<IAP_Ad::AdCallback> IAP_Ad::TakePending(std::uint64_t token, const char* report) {
    if (!pending_ || token == 0 || token != pending_->token) {
        core::Logger::Info(core::Str("IAP_Ad: ", report, " for request ", token, " ignored; pending ", PendingToken()));
        return nullptr;
    }
    // All request state is cleared before the callback is returned, so a callback may start the
    // next video. Restoring time after it ran would undo the new request's pause.
    pending_.reset();
    std::unique_ptr<AdCallback> callback;
    if (!callbackList.empty()) callback = std::move(callbackList.front());
    callbackList.clear();
    MusicCtrl::UnMute();
    // Sets normal speed, not the speed in force before the request.
    core::Time::SetTimeScale(1.0f);
    return callback;
}

void IAP_Ad::ADPlaySuccess(std::uint64_t token) {
    std::unique_ptr<AdCallback> callback = TakePending(token, "success");
    // A foreign or repeated report stops here, so a video is counted and rewarded at most once.
    if (!callback) return;
    TaskMgr::Instance().SetWatchadTimes(1);
    // Counted before the reward runs, so a reward that asks for the next video sees it.
    const int watched = GlobalPersistanceData::totalWatchedAdTimes();
    // At the largest int the total stays put instead of overflowing.
    if (watched < std::numeric_limits<int>::max()) GlobalPersistanceData::totalWatchedAdTimes(watched + 1);
    callback->Done();
}

void IAP_Ad::ADPlayFailed(std::uint64_t token) {
    std::unique_ptr<AdCallback> callback = TakePending(token, "failure");
    if (callback) callback->Failed();
}

void IAP_Ad::OnFocusRegained() {
    // Only the first return of focus sets the deadline; later ones do not push it back.
    if (pending_ && !pending_->reportBy) pending_->reportBy = RealNow() + kReportGraceSeconds;
}

// Works on real time because the request holds game time at zero. Two limits apply: the grace
// after focus returned, and a longest wait from the request for when focus never changed.
void IAP_Ad::CheckPendingVideo() {
    if (!pending_) return;
    const double now = RealNow();
    const bool regainedLongAgo = pending_->reportBy && now >= *pending_->reportBy;
    const bool tooLong = now - pending_->requestedAt >= kNoReportLimitSeconds;
    if (!regainedLongAgo && !tooLong) return;
    core::Logger::Info(core::Str("IAP_Ad: video request ", pending_->token, " never reported; counted as failed"));
    // Clears the request, so a report that arrives after this is ignored.
    ADPlayFailed(pending_->token);
}

// The flag keeps its value until the next OnMatchEnd, so calls from elsewhere are held back after
// the first match too.
void IAP_Ad::ShowInterAd() {
    if (IsFirstDiedNewuser) return;
    InterChangeToVedio::Instace().ShowInter();
}

void IAP_Ad::OnMatchEnd() {
    save::SaveFile& values = save::Shared().Values();
    // At the first match end the key is missing, so the flag is true, the key is saved and no
    // interstitial is shown. At the second the key exists, the flag is false and ShowInter runs.
    IsFirstDiedNewuser = !values.Exists(IsFirstDiedNewuserKey);
    if (IsFirstDiedNewuser) values.Save(IsFirstDiedNewuserKey, true);
    ShowInterAd();
}

// Drops a pending request without calling its callback or restoring sound and time. The token
// counter runs on, so a report from before the reset cannot match a later request.
void IAP_Ad::ResetForTests() {
    callbackList.clear();
    pending_.reset();
    IsFirstDiedNewuser = false;
    IsVideoADPlayable.SetValue(false);
    hooks = ScreenHooks{};
}

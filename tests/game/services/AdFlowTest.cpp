// The rewarded-video flow on the menu scene as shipped, with the desktop advert
// stand-in: one accepted report per request, time and music back in every case,
// the daily counters, the interstitial at match ends, and the no-video notice.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/SaveKeys.h"
#include "game/data/TaskMgr.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/AudioController.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameEvent.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/StartupReset.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/AndroidPlatformWrapper.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/InterChangeToVedio.h"
#include "game/services/JxAdsCtrl.h"
#include "game/services/NetWork.h"
#include "game/services/NoFill.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/Settings.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/native/DesktopWrapper.h"
#include "platform/net/WebClient.h"
#include "platform/render/RenderSystem.h"
#include "platform/rx/Timers.h"
#include "platform/save/Storage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

using native::AdvertKind;
using native::AdvertOutcome;

// A reward that counts its steps.
struct Steps {
    // Two separate counts, because a request can also be dropped without taking either step; tests
    // check for that with done + failed == 0.
    int done = 0, failed = 0;
};
// Both lambdas keep a reference to the caller's Steps. ShowAD takes ownership of the callback and
// may run it many frames later, so the Steps object has to outlive the request.
class CountingCallback final : public IAP_Ad::AdCallBackCommon {
public:
    explicit CountingCallback(Steps& s) : AdCallBackCommon([&s] { ++s.done; }, [&s] { ++s.failed; }) {}
};

// Loads the menu scene with a simulated advert layer and a hand-set wall clock. Time moves in two
// ways: HostSteps obeys the advert's pause, as a phone would, while Frames and engine->RunFrame
// run game frames whatever the advert is doing. Each test picks the one that fits its case.
class AdFlowTest : public testing_support::EngineTest {
protected:
    // Types, settings, clock and wrapper are put in place and the static service state is cleared
    // before scene 0 loads, so that the scene's objects start from a known state whichever test
    // ran earlier in the process.
    AdFlowTest() {
        core::RegisterCoreTypes();
        render::RegisterTypes();
        ui::RegisterTypes();
        audio::RegisterTypes();
        RegisterGameFrameTypes();
        RegisterServiceTypes();
        RegisterPopupTypes();
        RegisterTextViewTypes();
        RegisterAudioTypes();
        RegisterLogicAccDayCtrlType();
        core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        core::Layers::SetNames({});
        startup_test::ResetStartup();
        save::SetDataFolder(assets.path() / "data");
        LoadShippedSettings();
        engine->SetWallClock(&clock);
        // With no offset the calendar day turns at midnight UTC on every machine, which the
        // day-change test relies on.
        clock.SetUtcOffset(0);
        clock.Set(1'780'000'000.0);  // 2026-05-28 20:26:40 UTC
        IAP_Ad::ResetForTests();
        InterChangeToVedio::ResetForTests();
        JxAdsCtrl::ResetForTests();
        NetWork::isShowShadow = false;
        NoFill::callBack = nullptr;
        native::SetCurrentWrapper(&wrapper);
        // One second is 30 host steps of 1/30 s, so the usual HostSteps(60) covers the whole
        // advert and leaves about a second of game time for its report and what follows.
        wrapper.SetAdvertSeconds(1.0f);
        // A sound manager, so muting shows.
        core::GameObject* sound = core::GameObject::Create("SoundManager");
        sound->SetTag(audio::SoundManager::kTag);
        sound->AddComponent<audio::SoundManager>();
        // The object is made before LoadScene(0), so it has to be kept across the load or it would
        // go with the old scene.
        core::DontDestroyOnLoad(sound);
        input::Input::Attach(*engine);
        engine->LoadScene(0);
        Frames(2);
    }
    // Undoes process-wide state here and not at the end of the tests, so it also happens when an
    // ASSERT leaves a test early. The wrapper is a member and dies right after this body, so the
    // global pointer to it must be cleared first. Offline mode and the developer setting are
    // switched on by single tests and would otherwise leak into later ones.
    ~AdFlowTest() override {
        input::Input::Reset();
        IAP_Ad::ResetForTests();
        native::SetCurrentWrapper(nullptr);
        net::Shared().SetOffline(false);
        core::AppSettings().ApplyOverride(NetWork::kDeveloperToggleSetting, "false", core::SettingSource::CommandLine);
        startup_test::ResetStartup();
    }

    static void LoadShippedSettings() {
        std::ifstream in(std::string(TANK_ASSETS_DIR) + "/settings.json");
        std::stringstream text;
        // If the file can't be opened the text simply stays empty; no failure is raised at this
        // point.
        text << in.rdbuf();
        core::AppSettings().LoadShipped(text.str(), "assets/settings.json");
    }
    // The platform layer talks to this stand-in from now on.
    static void UseWrapper(native::DesktopWrapper& w) {
        // The wrapper is registered by address. A test that passes a local one has to switch back
        // to the fixture's wrapper before the local goes out of scope.
        native::SetCurrentWrapper(&w);
        AndroidPlatformWrapper::Instance().initSDK();
    }

    // The host's loop: a game frame only when the advert lets it run.
    void HostSteps(int n) {
        // n counts host steps, not game frames. While the advert holds the pause, HostStep returns
        // false and the step goes by without RunFrame, so game time stands still but the advert's
        // own second still runs down.
        for (int i = 0; i < n; ++i)
            if (pause.HostStep(1.0f / 30.0f)) engine->RunFrame(1.0f / 30.0f);
    }
    void Ask(Steps& steps, int placement = 10) {
        // The placement travels through this shared field and not through ShowAD's arguments, so
        // it must be set before the call. It comes back as the tag of the showing advert.
        GameAnalysticCtrl::Instance().videoId = placement;
        IAP_Ad::ShowAD(std::make_unique<CountingCallback>(steps));
    }
    static bool Muted() { return audio::SoundManager::everythingMuted(); }
    void ExpectRestored() {
        // 20 steps are about 0.67 s, just past the half-second delay. With fewer than 15 steps the
        // mute check would fail even when everything works.
        HostSteps(20);  // music comes back 0.5 s of game time after the report
        EXPECT_EQ(core::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Muted());
        EXPECT_FALSE(AdMgr::Instance->isShowAd);
        EXPECT_FALSE(AudioController::Instance().isAdShow);
        // Zero means that no request is waiting; a live request has a nonzero token.
        EXPECT_EQ(IAP_Ad::PendingToken(), 0u);
    }

    // Declaration order matters for the members below: pause is built from wrapper, so wrapper
    // must come first and is destroyed after it.
    core::ManualWallClock clock;
    tween::TweenEngine tweens{*engine};
    rx::TimerScheduler timers{*engine};
    native::DesktopWrapper wrapper{native::AdvertSettings{}, *engine};
    native::AdvertPause pause{wrapper, *engine};
};

TEST_F(AdFlowTest, EachRequestIsPaidOnceWhateverReportsFollow) {
    // Extra reports sent by hand: finished or failed, with the request's own token or another text.
    struct Report {
        bool finished;
        const char* token;  ///< "own" for the request's token
    };
    // The last three numbers are the expected rises for one request. In "late" the advert's own
    // failure settles the request, so a finished report with the right token afterwards still
    // gives done 0, failed 1. In "foreign" three finished reports with wrong tokens leave the
    // request pending until its own failure arrives.
    struct Case {
        const char* name;
        AdvertOutcome outcome;
        std::vector<Report> whilePending;  ///< arrive before the advert's own report
        std::vector<Report> after;         ///< arrive after it
        int done, failed, watched;
    } cases[] = {
        {"success", AdvertOutcome::Finish, {}, {}, 1, 0, 1},
        {"failure", AdvertOutcome::Fail, {}, {}, 0, 1, 0},
        {"duplicate", AdvertOutcome::Finish, {}, {{true, "own"}, {false, "own"}}, 1, 0, 1},
        {"late", AdvertOutcome::Fail, {}, {{true, "own"}}, 0, 1, 0},
        {"foreign", AdvertOutcome::Fail, {{true, "999999"}, {true, ""}, {true, "x1"}}, {}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wrapper.SetOutcome(AdvertKind::Reward, c.outcome);
        // The cases share one fixture and these totals keep growing from case to case, so each
        // case compares against its own starting values.
        const int watchedBefore = GlobalPersistanceData::totalWatchedAdTimes();
        const int videosBefore = InterChangeToVedio::Instace().todayWatchVedio;
        Steps steps;
        Ask(steps);
        // Saved now because the pending token returns to zero once the request is settled, and the
        // "duplicate" and "late" cases have to send it after that.
        const std::uint64_t token = IAP_Ad::PendingToken();
        ASSERT_NE(token, 0u);
        EXPECT_EQ(core::Time::timeScale(), 0.0f);
        EXPECT_TRUE(Muted());
        EXPECT_TRUE(AdMgr::Instance->isShowAd);
        // Swaps "own" for this request's token as decimal text and sends any other text as
        // written.
        auto send = [&](const std::vector<Report>& reports) {
            for (const Report& r : reports)
                wrapper.SendRewardReport(r.finished, std::string(r.token) == "own" ? std::to_string(token) : r.token);
        };
        // Sent before a single host step has run, so these reports are certain to arrive ahead of
        // the advert's own.
        send(c.whilePending);
        HostSteps(60);
        send(c.after);
        HostSteps(2);
        EXPECT_EQ(steps.done, c.done);
        EXPECT_EQ(steps.failed, c.failed);
        EXPECT_EQ(GlobalPersistanceData::totalWatchedAdTimes() - watchedBefore, c.watched);
        // The day's count rises by one in the failing cases too, unlike totalWatchedAdTimes, which
        // rises only where the reward was paid.
        EXPECT_EQ(InterChangeToVedio::Instace().todayWatchVedio - videosBefore, 1);
        ExpectRestored();
    }
}

// The second request takes over the pending slot with a new token while the first advert is still
// on screen. When that advert finishes a second later, its report carries the old token and
// matches nothing, so the first callback never runs.
TEST_F(AdFlowTest, ASecondRequestReplacesTheFirstAndTheFirstsReportIsIgnored) {
    Steps first, second;
    Ask(first);
    const std::uint64_t firstToken = IAP_Ad::PendingToken();
    Ask(second);  // same frame: the stand-in refuses it as busy, so it fails at once
    EXPECT_NE(IAP_Ad::PendingToken(), firstToken);
    HostSteps(60);
    EXPECT_EQ(first.done + first.failed, 0);  // dropped without either step
    EXPECT_EQ(second.failed, 1);
    EXPECT_EQ(second.done, 0);
    ExpectRestored();
}

// Brackets the grace period from both sides. After the advert's 30 steps, 10 more (0.33 s) must
// not fail the request yet, and another 30 (1.33 s in total) must have failed it.
TEST_F(AdFlowTest, AVideoThatNeverReportsFailsOnceTheAppIsBack) {
    wrapper.SetOutcome(AdvertKind::Reward, AdvertOutcome::Never);
    Steps steps;
    Ask(steps);
    HostSteps(30);  // the advert's second: no frames run
    EXPECT_EQ(steps.failed, 0);
    HostSteps(10);  // back, within the grace for a report
    EXPECT_EQ(steps.failed, 0);
    EXPECT_NE(IAP_Ad::PendingToken(), 0u);
    HostSteps(30);
    EXPECT_EQ(steps.failed, 1);
    EXPECT_EQ(steps.done, 0);
    ExpectRestored();
}

TEST_F(AdFlowTest, AVideoThatNeverStartsFailsAfterTheRealTimeLimit) {
    // A native layer that takes the request and never shows anything: no focus change at all.
    IAP_Ad::kNoReportLimitSeconds = 2.0f;
    // The outcome only keeps the report away. The missing focus change comes from calling RunFrame
    // directly below, which bypasses the advert pause.
    wrapper.SetOutcome(AdvertKind::Reward, AdvertOutcome::Never);
    Steps steps;
    Ask(steps);
    // Frames run as if the phone's advert had not taken the screen.
    for (int i = 0; i < 50; ++i) engine->RunFrame(1.0f / 30.0f);
    // 50 frames are 1.67 s, under the limit of 2 s; the 20 that follow bring it to 2.33 s. The
    // time scale is zero throughout, so the limit has to be measured in unscaled time or it would
    // never be reached.
    EXPECT_EQ(steps.failed, 0);
    EXPECT_EQ(core::Time::timeScale(), 0.0f);  // stopped for the video all along
    for (int i = 0; i < 20; ++i) engine->RunFrame(1.0f / 30.0f);
    // The limit is a static shared by the whole process, so it is put back for the tests that
    // follow.
    IAP_Ad::kNoReportLimitSeconds = 180.0f;
    EXPECT_EQ(steps.failed, 1);
    EXPECT_EQ(core::Time::timeScale(), 1.0f);
    EXPECT_FALSE(AdMgr::Instance->isShowAd);
}

TEST_F(AdFlowTest, AReportWithoutAFocusChangeStillPutsTimeAndMusicBack) {
    // Some phones play the video without taking the app's focus: nothing else restores time then.
    Steps steps;
    Ask(steps);
    // Sent by hand in the same frame as the request, before the host loop has had a step in which
    // to take or return the focus.
    wrapper.SendRewardReport(true, std::to_string(IAP_Ad::PendingToken()));
    engine->RunFrame(1.0f / 30.0f);
    EXPECT_EQ(steps.done, 1);
    EXPECT_EQ(core::Time::timeScale(), 1.0f);
    // Time is back after one frame, but the sound needs its half second; 20 frames give it 0.67 s.
    for (int i = 0; i < 20; ++i) engine->RunFrame(1.0f / 30.0f);
    EXPECT_FALSE(Muted());
}

TEST_F(AdFlowTest, NoVideoDropsTheRewardAndShowsTheNoticeUntilOneIsReady) {
    native::AdvertSettings settings;
    settings.reward = AdvertOutcome::NoFill;
    settings.fillAfter = 2.0f;
    native::DesktopWrapper filling(settings, *engine);
    UseWrapper(filling);
    Steps steps;
    bool ready = false;
    Ask(steps);
    // Without a video no request is registered at all. The callback is dropped, which is why
    // neither step has run by the end of the test, and time and sound are left as they were.
    EXPECT_EQ(IAP_Ad::PendingToken(), 0u);
    EXPECT_EQ(core::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Muted());
    // The test doesn't open this panel itself; the refused request did.
    NetWork* notice = PanelMgr::GetPage<NetWork>();
    ASSERT_NE(notice, nullptr);
    NoFill::callBack = [&ready] { ready = true; };
    Frames(1);
    EXPECT_TRUE(notice->noFillObj->activeSelf());
    EXPECT_FALSE(notice->noNetObj->activeSelf());
    EXPECT_TRUE(notice->canvasGroup->interactable);
    // With the frame above this makes 46 frames, about 1.53 s, still short of the fill at 2 s. The
    // next 30 reach 2.53 s, which leaves about half a second for the poll to notice the fill.
    Frames(45);  // 1.5 s: no video yet
    EXPECT_TRUE(notice->canvasGroup->interactable);
    Frames(30);  // the fill came at 2 s; the next poll closes the notice
    EXPECT_TRUE(ready);
    EXPECT_FALSE(notice->canvasGroup->interactable);
    EXPECT_FALSE(notice->noFillObj->activeSelf());
    EXPECT_EQ(steps.done + steps.failed, 0);
    // Puts the fixture's wrapper back before the local one, still registered as current, is
    // destroyed.
    UseWrapper(wrapper);
}

TEST_F(AdFlowTest, NoFillWithNetworkButNoVideoTipsThenCloses) {
    wrapper.SetOutcome(AdvertKind::Reward, AdvertOutcome::NoFill);
    NetWork* notice = PanelMgr::Instance().OpenPanel<NetWork>("UIPrefab/无广告界面");
    ASSERT_NE(notice, nullptr);
    notice->ShowNoFill();
    NoFill* poll = notice->noFillObj->GetComponent<NoFill>();
    ASSERT_NE(poll, nullptr);
    ASSERT_TRUE(poll->ani);
    // 155 frames are about 5.2 s, enough for the search to give up: the animation goes and the tip
    // appears, with the notice still open. Another 40 frames, 1.3 s, see it close.
    Frames(155);
    EXPECT_TRUE(poll->tip->activeSelf());
    EXPECT_FALSE(poll->ani->activeSelf());
    EXPECT_TRUE(notice->canvasGroup->interactable);
    Frames(40);
    EXPECT_FALSE(notice->canvasGroup->interactable);

    // Without network it switches to the no-network content instead.
    net::Shared().SetOffline(true);
    notice->ShowNoFill();
    // The same wait as before, now ending in the other branch: the network is checked when the
    // search gives up, so the panel stays on and swaps its content.
    Frames(155);
    EXPECT_TRUE(notice->noNetObj->activeSelf());
    EXPECT_FALSE(notice->noFillObj->activeSelf());
}

TEST_F(AdFlowTest, TheNoticeClosesByItsButtonOrTheBackKeyAndLeavesTimeAlone) {
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "back key" : "later button");
        NetWork* notice = PanelMgr::Instance().OpenPanel<NetWork>("UIPrefab/无广告界面");
        ASSERT_NE(notice, nullptr);
        // Has to be set before ShowNoFill, which reads it to decide on the backdrop. Closing
        // clears it again, so a request for the backdrop lasts for one showing.
        NetWork::isShowShadow = true;
        notice->ShowNoFill();
        EXPECT_TRUE(notice->shadowObj->activeSelf());  // a video button asked for the backdrop
        Frames(1);
        core::Time::SetTimeScale(0.0f);  // something else stopped time (the quit dialog, say)
        if (byBack)
            AndroidBack::instance->OnClickAndroidBakc();
        else
            notice->laterBt->onClick.Invoke();
        Frames(2);
        EXPECT_FALSE(notice->canvasGroup->interactable);
        EXPECT_FALSE(notice->noFillObj->activeSelf());
        EXPECT_FALSE(notice->shadowObj->activeSelf());
        EXPECT_FALSE(NetWork::isShowShadow);
        // Closing the notice must not set the scale back to 1, or it would restart a game that
        // another dialog had stopped.
        EXPECT_EQ(core::Time::timeScale(), 0.0f);
        // Restored by the test itself, so that the second pass starts with time running.
        core::Time::SetTimeScale(1.0f);
    }
    // Over the main menu, without a video button's request: no backdrop.
    NetWork* notice = PanelMgr::GetPage<NetWork>();
    notice->ShowNoNet();
    EXPECT_FALSE(notice->shadowObj->activeSelf());
}

TEST_F(AdFlowTest, TheSpaceKeyFlipsTheVideoFlagOnlyWithTheDeveloperSetting) {
    NetWork* notice = PanelMgr::Instance().OpenPanel<NetWork>("UIPrefab/无广告界面");
    ASSERT_NE(notice, nullptr);
    for (bool developer : {false, true}) {
        core::AppSettings().ApplyOverride(NetWork::kDeveloperToggleSetting, developer ? "true" : "false",
                                          core::SettingSource::CommandLine);
        // Both passes start from false, so a single flip gives true. That lets the expected value
        // be the developer setting itself.
        IAP_Ad::SetIsVideoADPlayable(false);
        // Press and release get a frame each, so the second pass sees a fresh key press and not a
        // key still held down.
        input::Input::QueueKey(input::KeyCode::Space, true);
        Frames(1);
        input::Input::QueueKey(input::KeyCode::Space, false);
        Frames(1);
        EXPECT_EQ(IAP_Ad::IsVideoADPlayable.Value(), developer);
        // Placement 8 follows the flag, so this call shows the flip as well.
        EXPECT_EQ(IAP_Ad::GetIsVideoADPlayable(8), developer);
    }
}

TEST_F(AdFlowTest, WatchCountersRiseByPlacement) {
    // The five numbers are rises, not totals. Placement 2, for instance, raises rewardAd and
    // giftRewardAd by one each, while 8, 15 and 19 pay their reward without touching any of the
    // five.
    struct Case {
        int placement;
        int rewardAd, reviveRewardAd, giftRewardAd, demoRewardAd, gemRewardAd;
    } cases[] = {
        {0, 1, 1, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {2, 1, 0, 1, 0, 0},  {3, 1, 0, 0, 1, 0},  {4, 1, 0, 0, 0, 1},
        {7, 1, 0, 0, 0, 0}, {8, 0, 0, 0, 0, 0}, {14, 1, 0, 0, 0, 0}, {15, 0, 0, 0, 0, 0}, {19, 0, 0, 0, 0, 0},
    };
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // The counters live in a singleton and carry over from row to row, so each row is measured
        // from here.
        const int r = ga.rewardAd, rv = ga.reviveRewardAd, g = ga.giftRewardAd, d = ga.demoRewardAd,
                  gm = ga.gemRewardAd;
        Steps steps;
        Ask(steps, c.placement);
        // Checked before any host step, while the advert is still showing.
        EXPECT_EQ(wrapper.ShowingTag(), std::to_string(c.placement));
        HostSteps(60);
        EXPECT_EQ(ga.rewardAd - r, c.rewardAd);
        EXPECT_EQ(ga.reviveRewardAd - rv, c.reviveRewardAd);
        EXPECT_EQ(ga.giftRewardAd - g, c.giftRewardAd);
        EXPECT_EQ(ga.demoRewardAd - d, c.demoRewardAd);
        EXPECT_EQ(ga.gemRewardAd - gm, c.gemRewardAd);
        EXPECT_EQ(steps.done, 1);
    }
}

TEST_F(AdFlowTest, AvailabilityIsTrueExceptForPlacementEight) {
    for (int id : {-1, 0, 5, 13, 18, 19}) EXPECT_TRUE(IAP_Ad::GetIsVideoADPlayable(id)) << id;
    // The answer for 8 depends on the playable flag, which nothing in this test raises.
    EXPECT_FALSE(IAP_Ad::GetIsVideoADPlayable(8));
}

TEST_F(AdFlowTest, TheDaysVideoCountContinuesOnTheSameDayAndRestartsOnANewOne) {
    InterChangeToVedio& counters = InterChangeToVedio::Instace();
    counters.Init();
    EXPECT_EQ(counters.todayWatchVedio, 0);
    EXPECT_EQ(counters.lastPlayVedioTime, InterChangeToVedio::FreshVideoTime());  // first launch ever
    Steps steps;
    Ask(steps);
    HostSteps(60);
    Ask(steps);
    HostSteps(60);
    EXPECT_EQ(counters.todayWatchVedio, 2);
    // Leaving saves both sets of counters, as the start-up object does.
    GameAnalysticCtrl::Instance().OnCloseGame();
    counters.OnCloseGame();
    save::SaveFile& values = save::Shared().Values();
    // The default of -1 tells a missing key apart from a stored zero.
    EXPECT_EQ(values.Load<int>(savekeys::kTodayWatchVedio, -1), 2);

    struct Relaunch {
        double secondsLater;
        int expected;
    } relaunches[] = {{3600.0, 2}, {86400.0, 0}};
    for (const Relaunch& r : relaunches) {
        SCOPED_TRACE(r.secondsLater);
        // From 20:26:40, 3600 s later is 21:26:40 on the same day, so the saved 2 is kept. 86400 s
        // later is the same hour on the next day, so the count restarts at 0.
        clock.Set(1'780'000'000.0 + r.secondsLater);
        // Drops the values held in memory, so Init has to work from the saved ones, as after a
        // real launch.
        InterChangeToVedio::ResetForTests();
        InterChangeToVedio::Instace().Init();
        EXPECT_EQ(InterChangeToVedio::Instace().todayWatchVedio, r.expected);
    }
}

TEST_F(AdFlowTest, AnInterstitialEndsEveryMatchButTheInstallationsFirst) {
    // The installation's first match end only raises the flag; the second lowers it and asks for
    // the advert.
    IAP_Ad::OnMatchEnd();
    EXPECT_TRUE(IAP_Ad::IsFirstDiedNewuser);
    EXPECT_EQ(wrapper.CountRequests("showJxInterAd"), 0);
    HostSteps(5);
    IAP_Ad::OnMatchEnd();
    EXPECT_FALSE(IAP_Ad::IsFirstDiedNewuser);
    EXPECT_EQ(wrapper.CountRequests("showJxInterAd"), 1);
    HostSteps(60);
    // Time and music are the interstitial's own business: nothing waits for it.
    EXPECT_EQ(core::Time::timeScale(), 1.0f);
    // The next launch remembers the first one.
    IAP_Ad::ResetForTests();
    IAP_Ad::OnMatchEnd();
    EXPECT_EQ(wrapper.CountRequests("showJxInterAd"), 2);
    // Nothing loaded: nothing shown.
    HostSteps(60);
    // The steps above let the previous interstitial finish, so the unchanged count of 2 comes from
    // having nothing loaded and not from a busy wrapper.
    wrapper.SetOutcome(AdvertKind::Interstitial, AdvertOutcome::NoFill);
    IAP_Ad::OnMatchEnd();
    EXPECT_EQ(wrapper.CountRequests("showJxInterAd"), 2);
}

// Calls Done on the callbacks directly, without any advert, to separate two effects: the reward
// itself, and the hook that refreshes a screen. The hooks are replaced by counters.
TEST_F(AdFlowTest, RewardsReachTheirScreensOnlyWhileThoseAreOpen) {
    int doubleText = 0, freeCallBack = 0, resetTime = 0, selected = 0;
    IAP_Ad::hooks.doubleText = [&] { ++doubleText; };
    IAP_Ad::hooks.FreeCallBack = [&] { ++freeCallBack; };
    IAP_Ad::hooks.resetTime = [&] { ++resetTime; };
    IAP_Ad::hooks.SelectTankIDView = [&](int id) { selected = id; };
    const int coins = GlobalPersistanceData::Instance().MyCoin.Value();
    const int gems = GlobalPersistanceData::Instance().MyGem.Value();
    // The main menu is open in this scene; no end-of-match screen is.
    IAP_Ad::AdCallbackDoubleCoin(0, nullptr).Done();
    IAP_Ad::AdCallbackGem(5, "MainGem", nullptr).Done();
    IAP_Ad::AdCallbackGem(5, "Dam_Freevideowatch", nullptr).Done();
    IAP_Ad::AdCallbackFreeTank(3, nullptr).Done();
    IAP_Ad::AdCallbackTank(2).Done();
    EXPECT_EQ(doubleText, 0);
    // Two gem rewards were paid but resetTime ran once, so the hook depends on the source name.
    // The gems don't: both amounts of 5 arrive, hence gems + 10 below.
    EXPECT_EQ(resetTime, 1);
    EXPECT_EQ(freeCallBack, 1);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(GlobalPersistanceData::Instance().MyCoin.Value(), coins);
    EXPECT_EQ(GlobalPersistanceData::Instance().MyGem.Value(), gems + 10);
    // Away from the menu the menu's hooks are not called.
    PanelMgr::Instance().ClosePanel("MainMenuUICtrl");
    Frames(1);
    // The same source name and tank as before, so the closed menu is the one thing that can keep
    // the two counts at 1.
    IAP_Ad::AdCallbackGem(0, "Dam_Freevideowatch", nullptr).Done();
    IAP_Ad::AdCallbackFreeTank(3, nullptr).Done();
    EXPECT_EQ(resetTime, 1);
    EXPECT_EQ(freeCallBack, 1);
}

TEST_F(AdFlowTest, ReviveSuccessAndFailureSetTheReviveState) {
    int destroyed = 0, counted = 0, revives = 0;
    IAP_Ad::hooks.DestoryUI = [&] { ++destroyed; };
    IAP_Ad::hooks.reviveTimesUp = [&] { ++counted; };
    GameEvent::evtGameOver.AddListener(this, [&](GameOverOperationType op) {
        if (op == GameOverOperationType::revive) ++revives;
    });
    // A failure leaves the state at the type the callback was made with, while the success that
    // follows sets it to normal. Running the failure first makes that change visible.
    IAP_Ad::AdCallbackRevive(ReviveType::clickNotDone).Failed();
    EXPECT_EQ(GlobalPersistanceData::Instance().reviveVideo(), ReviveType::clickNotDone);
    IAP_Ad::AdCallbackRevive(ReviveType::clickNotDone).Done();
    EXPECT_EQ(GlobalPersistanceData::Instance().reviveVideo(), ReviveType::normal);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(GameAnalysticCtrl::Instance().isRevive);
    // With type none even a success raises no revive event, so the count stays at 1.
    IAP_Ad::AdCallbackRevive(ReviveType::none).Done();
    EXPECT_EQ(revives, 1);
    // The event is global and the listener refers to this test's local counter, so it must be
    // removed before the function returns.
    GameEvent::evtGameOver.RemoveListener(this);
}

}  // namespace

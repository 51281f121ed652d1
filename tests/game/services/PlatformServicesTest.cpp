// The small platform services: install attribution and its checked channel,
// vibration, sharing the store link, the game-service listener and the stubs.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/data/SaveKeys.h"
#include "game/services/FBIsInitialized.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/services/ShareScript.h"
#include "game/services/TenJinsdk.h"
#include "game/services/VibratorCtrl.h"
#include "game/services/ZQGameCenterCtrl.h"
#include "platform/core/Device.h"
#include "platform/native/DesktopWrapper.h"
#include "platform/native/Headset.h"

namespace {

// Runs each small service as a component or static call and looks at what it leaves behind: stored
// preferences, log lines, error reports, the device's vibration count or the requests recorded by
// the desktop wrapper. That wrapper is the current native layer for the length of each test. Logs,
// errors and requests pile up within a test, so the checks either clear them or compare with a
// count taken beforehand.
class PlatformServicesTest : public services_test::ServicesTest {
protected:
    PlatformServicesTest() {
        native::SetCurrentWrapper(&wrapper);
        engine->CreateScene("menu", 0);
    }
    // The pointer is withdrawn here because the wrapper is a member and is destroyed right after
    // this body.
    ~PlatformServicesTest() override { native::SetCurrentWrapper(nullptr); }

    // Returns the shared links, oldest first, leaving out the other kinds of request the wrapper
    // records.
    [[nodiscard]] std::vector<std::string> Shared() const {
        std::vector<std::string> out;
        for (const native::Request& r : wrapper.Requests())
            if (r.what == "share") out.push_back(r.detail);
        return out;
    }

    // Built from the engine of the base class, which is complete before the members are
    // constructed.
    native::DesktopWrapper wrapper{native::AdvertSettings{}, *engine};
};

// The channel is stored and sent only when it is 1 to 64 plain characters; a
// bad one is reported by field and neither stored nor sent, and an earlier
// good one stays.
TEST_F(PlatformServicesTest, TheInstallChannelIsCheckedBeforeItIsStoredOrSent) {
    struct Case {
        // A std::string and not a C string, because the last row holds a zero byte that would cut
        // a C string short.
        std::string channel;
        bool kept;
    };
    // The limit is tested on both sides, 64 characters kept and 65 refused. The other refused rows
    // are an empty value, a quote, a line break, angle brackets, non-ASCII text and an embedded
    // zero byte, whose length of 3 has to be given.
    const Case cases[] = {
        {"unityads", true},
        {"Facebook Installs", true},
        {"googleadwords_int-2.0", true},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"", false},
        {"net\"work", false},
        {"a\nb", false},
        {"<script>", false},
        {"渠道", false},
        {std::string("a\0b", 3), false},
    };
    auto* sdk = core::GameObject::Create("tenjinSDk")->AddComponent<TenJinsdk>();
    // A known good channel to start from, so a refused value shows as this one being left
    // unchanged.
    Prefs().SetString(savekeys::kChannel, "organic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        logLines.clear();
        const std::size_t reports = errors().size();
        sdk->DeferredDeeplinkCallback({{"ad_network", c.channel}});
        const std::string expected = c.kept ? c.channel : "organic";
        EXPECT_EQ(Prefs().GetString(savekeys::kChannel), expected);
        EXPECT_EQ(CountLog("InstallChannel: "), c.kept ? 1 : 0);
        EXPECT_EQ(errors().size(), reports + (c.kept ? 0u : 1u));
        // The report names the field, never the value.
        if (!c.kept && !c.channel.empty()) {
            // An empty channel is excluded by the condition above because searching for an empty
            // text finds it in any string.
            EXPECT_EQ(errors().back().find(c.channel), std::string::npos);
        }
        // Restores the starting value after a kept row. Otherwise the row of 65 characters would
        // find the 64 stored just before it and not "organic".
        if (c.kept) Prefs().SetString(savekeys::kChannel, "organic");
    }
}

TEST_F(PlatformServicesTest, TheCampaignIsSentWithoutTouchingTheChannel) {
    auto* sdk = core::GameObject::Create("tenjinSDk")->AddComponent<TenJinsdk>();
    // The first frame starts the component, which logs its set-up.
    Frames(1);
    EXPECT_EQ(CountLog("tenjin init"), 1);
    sdk->DeferredDeeplinkCallback({{"campaign_id", "summer-24"}});
    EXPECT_EQ(CountLog("InstallCampaign: summer-24"), 1);
    // The callback carried no ad_network entry at all, which leaves the channel without even an
    // empty entry.
    EXPECT_FALSE(Prefs().HasKey(savekeys::kChannel));
    sdk->DeferredDeeplinkCallback({});
    // Two callbacks, two lines: the one with no data is logged as well.
    EXPECT_EQ(CountLog("TenJinsdk:DeferredDeeplinkCallback"), 2);
}

TEST_F(PlatformServicesTest, TheVibratorIsMadeOnceInTheSceneAndVibratesOncePerCall) {
    // The count belongs to the device and not to this test, so only the difference is checked.
    const int before = core::CurrentDevice().VibrationCount();
    VibratorCtrl& vibrator = VibratorCtrl::instance();
    EXPECT_EQ(&VibratorCtrl::instance(), &vibrator);
    EXPECT_EQ(vibrator.gameObject()->name(), "Vibrator");
    // The vibrator belongs to an ordinary scene and not to the persistent one.
    EXPECT_NE(vibrator.gameObject()->scene(), engine->persistentScene());
    vibrator.playVibrator();
    vibrator.playVibrator();
    EXPECT_EQ(core::CurrentDevice().VibrationCount(), before + 2);
}

// Sharing sends the configured https link only, and never writes a screenshot.
TEST_F(PlatformServicesTest, SharingSendsOnlyTheConfiguredHttpsLink) {
    struct Case {
        const char* link;
        bool sent;
    };
    auto* share = core::GameObject::Create("Share")->AddComponent<ShareScript>();
    Frames(1);
    EXPECT_EQ(ShareScript::instance.Get(), share);
    for (const Case c : {Case{"https://store.example.com/tank", true}, Case{"", false},
                         Case{"http://store.example.com/tank", false}, Case{"intent://x", false}}) {
        SCOPED_TRACE(c.link);
        // The setting is changed between shares on the same component, so the link has to be read
        // at the time of sharing.
        SetSetting("share.link", c.link);
        const std::size_t before = Shared().size();
        share->ShareWithNative();
        // Leaves two seconds for the share to run its course, so a refused link has had time to
        // show up if it were sent.
        Frames(60);
        // Stops on a wrong count, as back() below needs at least one entry.
        ASSERT_EQ(Shared().size(), before + (c.sent ? 1u : 0u));
        if (c.sent) {
            EXPECT_EQ(Shared().back(), c.link);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir.path() / "shareAndroid001.png"));
    // One line for each of the four calls, the refused ones included. The odd spelling is the
    // logged text and has to match it.
    EXPECT_EQ(CountLog("begain share"), 4);
}

class FakeGameCenter final : public GameCenterService {
public:
    std::string alias() const override { return "ace"; }
    std::string name() const override { return "Ace"; }
    std::string id() const override { return "G:1"; }
    bool status() const override { return trying; }
    // Turns true by itself after enough asks: with the value 3 the first two leave it false and
    // the third makes it true.
    bool IsAuthenticated() const override { return asked >= authenticatedAfter; }
    void Authenticate() override { ++asked; }
    int asked = 0;
    int authenticatedAfter = 3;
    bool trying = true;
};

TEST_F(PlatformServicesTest, TheGameServiceListenerAuthenticatesAndLogsItsCallbacks) {
    FakeGameCenter service;
    // The controller reaches the service through a static pointer to this local object, so the
    // pointer must be cleared before the test returns.
    ZQGameCenterCtrl::service = &service;
    auto* ctrl = core::GameObject::Create("GameCenter")->AddComponent<ZQGameCenterCtrl>();
    ctrl->StartRoutine(ctrl->RegisterForGameCenter());
    ctrl->StartRoutine(ctrl->GCAuthenticate());
    Frames(45);  // 1.5 s: registered after 0.5 s, asking from 1 s on, one ask a frame
    // Asking starts at 1 s and half a second is run, about 15 frames, so stopping at 3 shows that
    // the routine ends once it is authenticated.
    EXPECT_EQ(service.asked, 3);
    // Calling an unset callback would fail, so the test stops here if registration has not filled
    // it.
    ASSERT_TRUE(service.playerAuthenticated);
    service.playerAuthenticated("ok");
    EXPECT_EQ(CountLog("delegate call back status= ok"), 1);
    EXPECT_EQ(CountLog("Before alias= ace name= Ace id= G:1"), 1);
    // 31 frames are just over one second, enough for the delayed second line with the player's
    // details.
    Frames(31);
    EXPECT_EQ(CountLog("alias= ace name= Ace id= G:1"), 2);
    service.scoreFetched("best_kill", 12, "");
    EXPECT_EQ(CountLog("My score for leaderboardId= best_kill is 12 with error= "), 1);
    // Gone, it is no longer called.
    core::DestroyImmediate(ctrl->gameObject());
    // The destroyed controller must have emptied its callbacks, or the service would call into
    // freed memory.
    EXPECT_FALSE(service.scoreSubmitted);
    ZQGameCenterCtrl::service = nullptr;
}

TEST_F(PlatformServicesTest, WithoutAGameServiceTheRoutinesEndQuietly) {
    ZQGameCenterCtrl::service = nullptr;
    auto* ctrl = core::GameObject::Create("GameCenter")->AddComponent<ZQGameCenterCtrl>();
    ctrl->StartRoutine(ctrl->RegisterForGameCenter());
    ctrl->StartRoutine(ctrl->GCAuthenticate());
    // 40 frames are about 1.3 s, beyond both the 0.5 s wait and the 1 s wait, so each routine has
    // reached the point where it needs the service.
    Frames(40);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PlatformServicesTest, TheStubsDoWhatTheGameReliesOn) {
    native::SetHeadSetPlugging(false);
    EXPECT_FALSE(FirebaseLogEvent::IsHeadSetPlugging());
    FirebaseLogEvent::PauseOtherAppMusic();
    auto* fb = core::GameObject::Create("FB")->AddComponent<FBIsInitialized>();
    // The argument tells whether the game is visible: false stops time and true sets it running
    // again.
    fb->OnHideUnity(false);
    EXPECT_EQ(engine->timeScale(), 0.0f);
    fb->OnHideUnity(true);
    EXPECT_EQ(engine->timeScale(), 1.0f);
}

}  // namespace

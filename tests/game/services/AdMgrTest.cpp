// The advertising configuration against a local server: what each kind of reply
// leaves in the values, the stored country, one finish event per request, and
// the wait for the network.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/frame/GameEvent.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"

namespace {

// The fixture drives one configuration fetch per manager. A test gives the local server its reply,
// points the address setting at it with UseServer, and lets RunRequest create the manager and step
// frames until the finish event raises the counter. Results are read from AdMgr's static values,
// the preferences and the requests the server recorded. Reply and setting come before creation,
// because the created manager decides at once whether it can ask.
class AdMgrTest : public services_test::ServicesTest {
protected:
    AdMgrTest() {
        // The event is static and outlives the fixture, so the listener is keyed by this and
        // removed by the same key in the destructor. One left behind would write to a destroyed
        // counter.
        GameEvent::onServerFinishEvt.AddListener(this, [this] { ++finished; });
        // The limit is static too: AdMgrReplyTest lowers it to 300 ms, and without this line that
        // value would carry over into later tests.
        AdMgr::RequestTimeout = std::chrono::milliseconds(5'000);
        GameAnalysticCtrl::ResetForTests();
        GameAnalysticCtrl::AttachService([this](const std::string& layer, const std::string&, const std::string& text) {
            // Only the text of "Jx_AD" events is kept, so reports of other kinds do not disturb
            // comparisons of the list.
            if (layer == "Jx_AD") jxEvents.push_back(text);
        });
    }
    ~AdMgrTest() override {
        GameEvent::onServerFinishEvt.RemoveListener(this);
        // The attached callback captures this, so it is replaced by an empty one before the
        // fixture goes away.
        GameAnalysticCtrl::AttachService({});
        GameAnalysticCtrl::ResetForTests();
    }

    void UseServer() { SetSetting("Config_Android.SERVER_URL", server.Url("/advertise/advlist?appid=7")); }

    AdMgr* Create() { return core::GameObject::Create("AdMgr")->AddComponent<AdMgr>(); }

    // Creates the manager and runs frames until the request has ended.
    AdMgr* RunRequest() {
        AdMgr* mgr = Create();
        // The counter must be 0 on entry. A count left from an earlier request would end the wait
        // before the new reply arrives, which is why a test with two requests clears it in
        // between.
        EXPECT_TRUE(FramesUntil([this] { return finished > 0; }));
        Frames(3);  // nothing more arrives
        return mgr;
    }

    // These values include reviveCount and lockLevel, which the rejected replies try to change, so
    // a reply applied by mistake shows up here.
    static void ExpectDefaults() {
        EXPECT_EQ(AdMgr::reviveCount, 2);
        EXPECT_EQ(AdMgr::lockLevel, 2);
        EXPECT_EQ(AdMgr::PorpTimeConfig, 120);
        EXPECT_EQ(AdMgr::settlementrevivetask, 100);
        EXPECT_EQ(AdMgr::GA_Flow_Switch, 1);
        EXPECT_FLOAT_EQ(AdMgr::invokeShowGiveUpTime, 3.0f);
        EXPECT_FLOAT_EQ(AdMgr::lastVedioWatchDis, 3.0f);
        EXPECT_FLOAT_EQ(AdMgr::freeUpPercent, 0.0f);
    }

    services_test::ReplyServer server;
    int finished = 0;
    std::vector<std::string> jxEvents;
};

TEST_F(AdMgrTest, FullReplySetsEveryValueAndTheCountry) {
    // Where ExpectDefaults lists a value, this reply sends a different one, such as 180 against
    // 120. A key that was skipped therefore cannot pass by leaving its default in place.
    server.Reply(200, R"({"country": "US", "conf": {
        "noadtime": 600, "noadday": 2, "interadsinteral": 45, "interadscount": 4, "gift_time": 90,
        "AdBreak": 1, "AdBreak_time": 1.5, "Banner_Switch": 1, "banneradsinteral": 20,
        "settlementrevivekill": 3, "settlementrevivetask": 50, "settlementrevivelevel": 4,
        "Bigrevivekill": 5, "Bigrevivetask": 60, "Bigrevivelevel": 6, "PorpTimeConfig": 180,
        "reviveCount": 3, "isShowNativeAdNew": 1, "lastVedioWatchDis": 2.5, "interChangeToVideoCount": 7,
        "lockLevel": 5, "Flow_Switch_Self": 0, "isShowInterOnFirstEnd": 1, "notification1": 0,
        "notification2": 0, "notification3": 1, "notification4": 0, "invokeShowGiveUpTime": 4.5,
        "isInvokeShowGiveup": 1, "freeUpPercent": 0.25, "jxnoadsinterval": 9, "isShowTajoy": 1}})");
    UseServer();
    AdMgr* mgr = RunRequest();

    EXPECT_EQ(finished, 1);
    EXPECT_EQ(AdMgr::NewUserNoAdTime, 600);
    EXPECT_EQ(AdMgr::InterAdsCount, 4);
    EXPECT_FLOAT_EQ(AdMgr::AdBreak_Time, 1.5f);
    EXPECT_EQ(AdMgr::GetBanner, 1);
    EXPECT_EQ(AdMgr::Bigrevivelevel, 6);
    EXPECT_EQ(AdMgr::PorpTimeConfig, 180);
    EXPECT_EQ(AdMgr::reviveCount, 3);
    EXPECT_FLOAT_EQ(AdMgr::lastVedioWatchDis, 2.5f);
    EXPECT_EQ(AdMgr::lockLevel, 5);
    // The lock level is held twice, in the static value and in the property. Both must carry the
    // reply's 5.
    EXPECT_EQ(mgr->LockLevelProperty->Value(), 5);
    EXPECT_EQ(AdMgr::GA_Flow_Switch, 0);
    EXPECT_EQ(AdMgr::notification3, 1);
    EXPECT_EQ(AdMgr::notification4, 0);
    EXPECT_FLOAT_EQ(AdMgr::invokeShowGiveUpTime, 4.5f);
    EXPECT_FLOAT_EQ(AdMgr::freeUpPercent, 0.25f);
    // The reply sends jxnoadsinterval 9 and isShowTajoy 1, yet both fields stay 0.
    EXPECT_EQ(AdMgr::NoAdsInterval, 0);  // never read
    EXPECT_EQ(AdMgr::isShowTajoy, 0);
    EXPECT_EQ(Prefs().GetString("Jx_CountryCode"), "US");
    EXPECT_EQ(mgr->jxCountryCode, "US");

    // One GET, to the configured address with an empty country appended.
    auto hits = server.Hits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].method, "GET");
    EXPECT_EQ(hits[0].path, "/advertise/advlist");
    // The assertion stops the test here if the count is wrong, since indexing past the end below
    // would be undefined.
    ASSERT_EQ(hits[0].params.size(), 2u);
    EXPECT_EQ(hits[0].params[0], (std::pair<std::string, std::string>{"appid", "7"}));
    EXPECT_EQ(hits[0].params[1], (std::pair<std::string, std::string>{"country", ""}));
}

TEST_F(AdMgrTest, PartialReplyWithQuotedNumbersKeepsTheDefaultsOfMissingKeys) {
    server.Reply(200, R"({"country": "US", "conf": {"reviveCount": "3", "lockLevel": 5}})");
    UseServer();
    AdMgr* mgr = RunRequest();

    EXPECT_EQ(finished, 1);
    EXPECT_EQ(AdMgr::reviveCount, 3);
    EXPECT_EQ(AdMgr::lockLevel, 5);
    EXPECT_EQ(mgr->LockLevelProperty->Value(), 5);
    // Missing keys keep their defaults, not 0.
    EXPECT_EQ(AdMgr::PorpTimeConfig, 120);
    EXPECT_EQ(AdMgr::settlementrevivetask, 100);
    EXPECT_EQ(AdMgr::InterAdsInteral, 30);
    EXPECT_EQ(Prefs().GetString("Jx_CountryCode"), "US");
}

// Each row: the reply's "conf" members, and what one value must read after it.
struct ValueCase {
    // This is raw JSON placed directly after the "conf" key, so a row can also supply an array or
    // a string instead of an object.
    const char* conf;
    int porpTime;
    int revives;
    int lock;
    float freeUp;
};

class AdMgrValueTest : public AdMgrTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(AdMgrValueTest, ValuesAreCheckedBeforeUse) {
    const ValueCase& c = GetParam();
    // The row's text is pasted between the key and the closing brace. The last row becomes
    // {"conf": "reviveCount"}, which is valid JSON whose conf is a string.
    server.Reply(200, std::string(R"({"conf": )") + c.conf + "}");
    UseServer();
    RunRequest();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(AdMgr::PorpTimeConfig, c.porpTime);
    EXPECT_EQ(AdMgr::reviveCount, c.revives);
    EXPECT_EQ(AdMgr::lockLevel, c.lock);
    EXPECT_FLOAT_EQ(AdMgr::freeUpPercent, c.freeUp);
}

// A refused value falls back to its default and is not clamped: reviveCount 11 gives 2. The rows
// accept 30 for PorpTimeConfig and refuse 0 and 3601, accept 0 revives and refuse -1, accept lock
// level 30 and refuse 0 and 31, and accept a chance of 1 but not 1.5 or -0.1. Even 1e1 is refused
// as a lock level, although it equals 10.
INSTANTIATE_TEST_SUITE_P(
    Replies, AdMgrValueTest,
    testing::Values(
        // A fraction is not a whole number; a real number may come quoted.
        ValueCase{R"({"PorpTimeConfig": "90.5", "freeUpPercent": "0.25"})", 120, 2, 2, 0.25f},
        ValueCase{R"({"PorpTimeConfig": " 90 ", "reviveCount": "+4"})", 90, 4, 2, 0.0f},
        // Out of bounds: a 0 s match, no revives beyond reason, a chance above 1.
        ValueCase{R"({"PorpTimeConfig": 0, "reviveCount": 11, "lockLevel": 0, "freeUpPercent": 1.5})", 120, 2, 2, 0.0f},
        ValueCase{R"({"PorpTimeConfig": 3601, "reviveCount": -1, "lockLevel": 31, "freeUpPercent": -0.1})", 120, 2, 2,
                  0.0f},
        ValueCase{R"({"PorpTimeConfig": 30, "reviveCount": 0, "lockLevel": 30, "freeUpPercent": 1})", 30, 0, 30, 1.0f},
        // Not numbers at all.
        ValueCase{R"({"PorpTimeConfig": "abc", "reviveCount": true, "lockLevel": null, "freeUpPercent": "nan"})", 120,
                  2, 2, 0.0f},
        ValueCase{R"({"PorpTimeConfig": [60], "reviveCount": {"v": 1}, "lockLevel": 1e1})", 120, 2, 2, 0.0f},
        // "conf" that is not an object: every value keeps its default.
        ValueCase{R"([{"reviveCount": 5}])", 120, 2, 2, 0.0f}, ValueCase{R"("reviveCount")", 120, 2, 2, 0.0f}));

// Each row: the reply, its status and delay, and whether a country reaches the store.
struct ReplyCase {
    // It becomes part of the test's name, so it must be unique among the rows and hold only
    // letters, digits or underscores.
    const char* name;
    int status;
    const char* body;
    int delayMs;
    const char* storedCountry;  ///< "" when none is stored
};

class AdMgrReplyTest : public AdMgrTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(AdMgrReplyTest, BadRepliesKeepTheDefaultsAndStillFinishOnce) {
    const ReplyCase& c = GetParam();
    // Set before the manager is created. The slow row answers after 3000 ms, ten times this limit,
    // so its request ends by time-out; under the constructor's 5000 ms the reply would arrive in
    // time and set reviveCount to 5.
    AdMgr::RequestTimeout = std::chrono::milliseconds(300);
    server.Reply(c.status, c.body, c.delayMs);
    UseServer();
    AdMgr* mgr = RunRequest();

    EXPECT_EQ(finished, 1);
    ExpectDefaults();
    EXPECT_EQ(mgr->LockLevelProperty->Value(), 2);
    EXPECT_EQ(Prefs().GetString("Jx_CountryCode"), c.storedCountry);
    EXPECT_EQ(server.Hits().size(), 1u);  // a failed reply is not asked again
}

// The ServerError row has a well-formed body, so only its status can be the reason to refuse it.
// The Malformed row lacks its closing braces, and the 3 that could be read from it must not be
// applied. A country is kept even without "conf"; quotes around GB are stripped, while lower-case
// "us" is refused and not converted.
INSTANTIATE_TEST_SUITE_P(
    Replies, AdMgrReplyTest,
    testing::Values(ReplyCase{"Empty", 200, "", 0, ""},
                    ReplyCase{"Malformed", 200, R"({"conf": {"reviveCount": 3)", 0, ""},
                    ReplyCase{"NotJson", 200, "<html>hello</html>", 0, ""},
                    ReplyCase{"ServerError", 500, R"({"conf": {"reviveCount": 5}, "country": "FR"})", 0, ""},
                    ReplyCase{"TopLevelArray", 200, R"([{"conf": {"reviveCount": 5}}])", 0, ""},
                    ReplyCase{"OnlyCountry", 200, R"({"country": "DE"})", 0, "DE"},
                    ReplyCase{"QuotedCountry", 200, R"({"country": "\"GB\""})", 0, "GB"},
                    ReplyCase{"CountryNotACode", 200, R"({"country": "../x; drop"})", 0, ""},
                    ReplyCase{"LowerCaseCountry", 200, R"({"country": "us"})", 0, ""},
                    ReplyCase{"SlowerThanTheTimeOut", 200, R"({"conf": {"reviveCount": 5}})", 3'000, ""}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(AdMgrTest, TheRequestReportsItsOutcome) {
    // An empty "conf" object still counts as success, so the outcome does not depend on how many
    // values arrive.
    server.Reply(200, R"({"conf": {}})");
    UseServer();
    RunRequest();
    EXPECT_EQ(jxEvents, (std::vector<std::string>{"once_Internet_ok", "once_Server_success"}));
    core::DestroyImmediate(AdMgr::Instance.Get()->gameObject());
    finished = 0;
    jxEvents.clear();
    // The text arrives with status 200, so the network step is reported as ok and only the server
    // step as failed.
    server.Reply(200, "not json");
    RunRequest();
    EXPECT_EQ(jxEvents, (std::vector<std::string>{"once_Internet_ok", "once_Server_failed"}));
}

TEST_F(AdMgrTest, AnEarlierCountryStaysWhenTheReplyHasNone) {
    Prefs().SetString("Jx_CountryCode", "IT");
    // The empty body must leave the store alone. Writing an empty country would wipe the IT saved
    // by an earlier launch.
    server.Reply(200, "");
    UseServer();
    RunRequest();
    EXPECT_EQ(Prefs().GetString("Jx_CountryCode"), "IT");
}

TEST_F(AdMgrTest, NoAddressMeansDefaultsAndTheFinishEventAnyway) {
    AdMgr* mgr = Create();
    // No frame has run yet, so the event is raised during creation itself. A listener added after
    // the manager would miss it.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(mgr->url.empty());
    Frames(5);
    EXPECT_EQ(finished, 1);
    ExpectDefaults();
    EXPECT_TRUE(server.Hits().empty());
}

TEST_F(AdMgrTest, PlainHttpToAnotherHostIsNotRequested) {
    // The .invalid domain is reserved and never resolves, so no real host could be reached even if
    // a request were made.
    SetSetting("Config_Android.SERVER_URL", "http://example.invalid/advertise/advlist?appid=7");
    Create();
    EXPECT_EQ(finished, 1);
    ExpectDefaults();
    EXPECT_TRUE(ErrorContains("not https"));
}

TEST_F(AdMgrTest, AddressWithAUserPartIsNotRequested) {
    // Reads as this machine up to the '@'; the host is example.invalid.
    SetSetting("Config_Android.SERVER_URL", "http://127.0.0.1:80@example.invalid/advertise/advlist?appid=7");
    // A check that only looked at how the address begins would take this for a loopback address.
    // The host has to be taken from behind the '@'.
    Create();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(ErrorContains("not https"));
    EXPECT_TRUE(server.Hits().empty());
}

TEST_F(AdMgrTest, WaitsForTheNetworkOnceASecondThenAsksOnce) {
    server.Reply(200, R"({"conf": {"reviveCount": 4}})");
    UseServer();
    // Going offline has to come before Create, because the first check runs during creation: the
    // log already holds one line before any frame.
    net::Shared().SetOffline(true);
    Create();
    EXPECT_EQ(CountLog("网络不可用，等待1秒"), 1);
    // Thirty frames make one game second. The 91 frames cover three waits plus one frame for the
    // last to finish, so the count goes from 1 to 4.
    Frames(30 * 3 + 1);  // three more seconds of game time
    EXPECT_EQ(CountLog("网络不可用，等待1秒"), 4);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(server.Hits().empty());
    ExpectDefaults();

    net::Shared().SetOffline(false);
    EXPECT_TRUE(FramesUntil([this] { return finished > 0; }));
    // Two more game seconds give a retry loop that was still running the chance to show itself as
    // a second request or a second finish event.
    Frames(60);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(server.Hits().size(), 1u);
    EXPECT_EQ(AdMgr::reviveCount, 4);
}

TEST_F(AdMgrTest, TheRetryFollowsGameTime) {
    UseServer();
    net::Shared().SetOffline(true);
    Create();
    engine->SetTimeScale(0.0f);  // the game is paused: game time stands still
    // At normal speed these 90 frames would be three seconds and three more log lines. The count
    // stays 1 because the wait counts scaled time.
    Frames(90);
    EXPECT_EQ(CountLog("网络不可用，等待1秒"), 1);
}

TEST_F(AdMgrTest, CreationMarksTheLaunchAndTheInstallTimeOnce) {
    Create();
    EXPECT_EQ(Prefs().GetInt("Jx_Current_Awake"), 1);
    EXPECT_EQ(Prefs().GetString("Jx_InstallTime"), "1780000000");
    EXPECT_EQ(AdMgr::Instance.Get()->gameObject()->scene(), engine->persistentScene());

    // With the clock moved on, an install time written again would no longer read 1780000000.
    clock.Advance(500.0);
    // Clearing the mark makes the later 1 prove that the second creation wrote it. The mark is set
    // on each creation, the install time only on the first.
    Prefs().SetInt("Jx_Current_Awake", 0);
    core::DestroyImmediate(AdMgr::Instance.Get()->gameObject());
    EXPECT_FALSE(AdMgr::Instance);
    Create();
    EXPECT_EQ(Prefs().GetInt("Jx_Current_Awake"), 1);
    EXPECT_EQ(Prefs().GetString("Jx_InstallTime"), "1780000000");
}

TEST_F(AdMgrTest, EveryLaunchStartsFromTheDefaults) {
    // The static values outlive a manager. No address is configured here, so the defaults must
    // come from creation and not from a reply.
    AdMgr::reviveCount = 7;
    AdMgr::PorpTimeConfig = 45;
    Create();
    ExpectDefaults();
}

TEST(AdMgrClockTest, SecondsAreTruncatedTo32Bits) {
    core::Engine engine;
    core::ManualWallClock clock(4'294'967'296.0 + 5.0);  // 2^32 + 5
    engine.SetWallClock(&clock);
    // The low 32 bits of 4294967301 are 5. A conversion that saturated would give 2147483647
    // instead.
    EXPECT_EQ(AdMgr::GetSecondsByCurrentTime(), 5);
    clock.Set(2'147'483'648.0);  // 2^31 wraps negative
    EXPECT_EQ(AdMgr::GetSecondsByCurrentTime(), -2'147'483'648LL);
}

}  // namespace

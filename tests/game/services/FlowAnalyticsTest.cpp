// The usage-step log: pieces and chunks, the launch counter, when a focus loss
// posts, the form's fields in order, and what a delivered post drops.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/services/AdMgr.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GameAnalysticCtrl.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The form's fields in the order they were sent.
Fields DecodeForm(const std::string& body) {
    Fields out;
    std::size_t start = 0;
    // The bound is inclusive, so an empty body gives one empty pair and a trailing '&' gives a
    // last empty one. For "a=1&b" the start moves 0, 4, 6 and the loop ends, as 6 is past the size
    // of 5.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        // Decoding comes after splitting, so an encoded '&' or '=' inside a value does not cut it.
        // The true argument turns '+' into a space; a pair without '=' becomes a name with an
        // empty value.
        out.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                         httplib::detail::decode_url(eq == std::string::npos ? "" : pair.substr(eq + 1), true));
        start = end + 1;
    }
    return out;
}

// The fixture records steps, takes the focus away to cause a post to the local server, and decodes
// the received form for comparison. The log and AdMgr's switch are static and outlive the
// component, so they are reset both before and after each test. The address, the application id
// and the clock are set before the component exists.
class FlowAnalyticsTest : public services_test::ServicesTest {
protected:
    FlowAnalyticsTest() {
        FlowAnalytics::ResetLog();
        AdMgr::GA_Flow_Switch = 1;
        SetSetting("flowLog.eventServerUrl", server.Url("/"));
        SetSetting("Config_IOS.APP_ID", "17");
        SetToday(2026, 5, 10, 9);
        flow = core::GameObject::Create("FlowAnalytics")->AddComponent<FlowAnalytics>();
    }
    ~FlowAnalyticsTest() override {
        FlowAnalytics::ResetLog();
        AdMgr::GA_Flow_Switch = 1;
    }

    void SetToday(int year, int month, int day, int hour) {
        clock.Set(static_cast<double>(core::SecondsAsIfUtc(core::LocalDateTime{year, month, day, hour, 0, 0})));
    }
    static std::string DayValue(int year, int month, int day) {
        // Days are kept as the text of their midnight in seconds, so neighbouring days differ by
        // exactly 86400.
        return std::to_string(core::SecondsAsIfUtc(core::LocalDateTime{year, month, day, 0, 0, 0}));
    }

    // A focus loss after `seconds` in the foreground, with the post delivered.
    void ForegroundFor(double seconds) {
        // The gain starts the stay and the loss ends it. Frames then run until no request is in
        // flight, and two more let the result be handled. When nothing was posted the wait ends at
        // once, so tests that expect no request use this helper too.
        engine->DeliverFocus(true);
        clock.Advance(seconds);
        engine->DeliverFocus(false);
        FramesUntil([] { return net::Shared().InFlight() == 0; });
        Frames(2);
    }

    [[nodiscard]] Fields LastPost() {
        auto hits = server.Hits();
        return hits.empty() ? Fields{} : DecodeForm(hits.back().body);
    }

    services_test::ReplyServer server;
    FlowAnalytics* flow = nullptr;
};

TEST_F(FlowAnalyticsTest, TheFirstStepOfAFreshInstallation) {
    flow->GA_EVENT_GAME_FLOW("a");
    // A piece is the step's name, '|', the whole seconds since the step before, and '_'. The first
    // step has none before it and gets 0.
    EXPECT_EQ(FlowAnalytics::lastVaule, "a|0_");
    ASSERT_TRUE(FlowAnalytics::flowList);
    // The open chunk stays in lastVaule and enters the list only once it is full.
    EXPECT_TRUE(FlowAnalytics::flowList->empty());
    EXPECT_EQ(flow->launchTimes, 0);
    // The fallback of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(Prefs().GetInt("flowlaunchTimes", -1), 0);
    EXPECT_EQ(Prefs().GetString("launchTimesDay"), DayValue(2026, 5, 10));
}

TEST_F(FlowAnalyticsTest, PiecesCarryTheSecondsSinceTheStepBefore) {
    flow->GA_EVENT_GAME_FLOW("a");
    clock.Advance(7.6);
    FlowAnalytics::Record("b");
    clock.Advance(0.5);  // 8.1 s after the first: whole seconds 8 and 7 apart
    FlowAnalytics::Record("oa");
    // Clock readings are cut to whole seconds before the subtraction. The last piece is 8 - 7 = 1,
    // although only half a second passed.
    EXPECT_EQ(FlowAnalytics::lastVaule, "a|0_b|7_oa|1_");
}

TEST_F(FlowAnalyticsTest, APieceReachingTheLimitStartsANewChunk) {
    flow->AddFlowData(std::string(193, 'c'));  // 196 characters with "|0_"
    flow->AddFlowData("d");                    // 196 + 4 = 200: not below the limit
    ASSERT_EQ(FlowAnalytics::flowList->size(), 1u);
    // The chunk's number and '_' are put in front when it is archived, so the prefix is not part
    // of the 196 characters measured. The step that did not fit opens the next chunk undivided.
    EXPECT_EQ(FlowAnalytics::flowList->front(), "0_" + std::string(193, 'c') + "|0_");
    EXPECT_EQ(FlowAnalytics::lastVaule, "d|0_");

    FlowAnalytics::ResetLog();
    flow->AddFlowData(std::string(192, 'c'));  // 195
    flow->AddFlowData("d");                    // 199: still fits
    EXPECT_TRUE(FlowAnalytics::flowList->empty());
    EXPECT_EQ(FlowAnalytics::lastVaule.size(), 199u);
}

// Each row: the stored day and counter, and what this launch counts.
struct LaunchCase {
    const char* name;
    const char* storedDay;  ///< nullptr: absent
    int storedCount;
    int expected;
    // True when the counter starts again at 0, which is also when the stored day is replaced by
    // today.
    bool restarts;
};

class LaunchCounterTest : public FlowAnalyticsTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchCounterTest, RestartsFromTheSecondDayAfter) {
    const LaunchCase& c = GetParam();
    if (c.storedDay) Prefs().SetString("launchTimesDay", c.storedDay);
    Prefs().SetInt("flowlaunchTimes", c.storedCount);
    flow->GA_EVENT_GAME_FLOW("a");
    EXPECT_EQ(flow->launchTimes, c.expected);
    EXPECT_EQ(Prefs().GetInt("flowlaunchTimes", -1), c.expected);
    // A row that does not restart keeps its old day. The Absent row restarts, so a string is never
    // built from its null pointer.
    EXPECT_EQ(Prefs().GetString("launchTimesDay"), c.restarts ? DayValue(2026, 5, 10) : std::string(c.storedDay));
}

// The rows keep only pointers into these strings, so the strings must live as long as the table
// does; temporaries would leave the pointers dangling.
const std::string kToday = std::to_string(core::SecondsAsIfUtc(core::LocalDateTime{2026, 5, 10, 0, 0, 0}));
const std::string kYesterday = std::to_string(core::SecondsAsIfUtc(core::LocalDateTime{2026, 5, 9, 0, 0, 0}));
const std::string kTwoDaysAgo = std::to_string(core::SecondsAsIfUtc(core::LocalDateTime{2026, 5, 8, 0, 0, 0}));

// A launch on the next day counts on without moving the stored day. With 9 May stored, 10 May
// gives 4 and leaves 9 May in place, so a launch on 11 May would be two days away and restart at
// 0. A day that is not a number is treated like a missing one.
INSTANTIATE_TEST_SUITE_P(Launches, LaunchCounterTest,
                         testing::Values(LaunchCase{"Absent", nullptr, 5, 0, true},
                                         LaunchCase{"SameDay", kToday.c_str(), 3, 4, false},
                                         LaunchCase{"NextDay", kYesterday.c_str(), 3, 4, false},
                                         LaunchCase{"TwoDaysLater", kTwoDaysAgo.c_str(), 3, 0, true},
                                         LaunchCase{"Damaged", "soon", 3, 0, true}),
                         [](const testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

TEST_F(FlowAnalyticsTest, TheCounterIsFixedAtTheFirstStepOfTheProcess) {
    flow->GA_EVENT_GAME_FLOW("a");
    flow->GA_EVENT_GAME_FLOW("b");
    EXPECT_EQ(Prefs().GetInt("flowlaunchTimes", -1), 0);
    // Clearing the static log stands for a new process. The next first step then counts again,
    // from 0 to 1 on the same day.
    FlowAnalytics::ResetLog();  // the next launch
    flow->GA_EVENT_GAME_FLOW("a");
    EXPECT_EQ(flow->launchTimes, 1);
}

TEST_F(FlowAnalyticsTest, AFlowObjectOfALaterScenePostsTheSameLaunchCount) {
    Prefs().SetString("launchTimesDay", DayValue(2026, 5, 10));
    Prefs().SetInt("flowlaunchTimes", 2);
    flow->GA_EVENT_GAME_FLOW("a");
    core::DestroyImmediate(flow->gameObject());
    flow = core::GameObject::Create("FlowAnalytics")->AddComponent<FlowAnalytics>();
    EXPECT_EQ(FlowAnalytics::Instance.Get(), flow);
    // The first step raised the stored 2 to 3. The new object must neither count again, which
    // would send 4, nor lose the piece recorded through the old one.
    FlowAnalytics::Record("b");
    ForegroundFor(5.0);
    const Fields fields = LastPost();
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[3].second, "3");
    EXPECT_EQ(fields[4].second, "a|0_b|0_");
}

TEST_F(FlowAnalyticsTest, PostsOnlyAfterFiveSecondsInTheForeground) {
    flow->GA_EVENT_GAME_FLOW("a");
    ForegroundFor(4.9);
    EXPECT_TRUE(server.Hits().empty());
    // Exactly five seconds is enough, as the limit is inclusive.
    ForegroundFor(5.0);
    ASSERT_EQ(server.Hits().size(), 1u);
    EXPECT_EQ(server.Hits()[0].method, "POST");
    EXPECT_EQ(server.Hits()[0].path, "/event/user_behavior");
    EXPECT_EQ(CountLog("OnApplicationPause:1111"), 1);
    EXPECT_EQ(CountLog("切到后台"), 2);
}

TEST_F(FlowAnalyticsTest, TheFormsFieldsInOrder) {
    flow->GA_EVENT_GAME_FLOW("a");
    clock.Advance(12.0);
    flow->GA_EVENT_GAME_FLOW("b");
    ForegroundFor(6.0);
    const Fields fields = LastPost();
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0].first, "device_id");
    EXPECT_EQ(fields[0].second.size(), 9u);
    EXPECT_EQ(fields[0].second, Prefs().GetString("StepLogUserId"));
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"day_count", "0"}));
    EXPECT_EQ(fields[2], (std::pair<std::string, std::string>{"app_id", "17"}));
    EXPECT_EQ(fields[3], (std::pair<std::string, std::string>{"open_count", "0"}));
    EXPECT_EQ(fields[4], (std::pair<std::string, std::string>{"parameters", "a|0_b|12_"}));
    EXPECT_EQ(Prefs().GetString("LoginDayTime"), DayValue(2026, 5, 10));
}

TEST_F(FlowAnalyticsTest, AProcessThatNeverGainedFocusPostsAtItsFirstLoss) {
    flow->GA_EVENT_GAME_FLOW("a");
    // No gain came before this loss, so there is no stay to measure, and the five-second rule must
    // not hold the post back.
    engine->DeliverFocus(false);
    EXPECT_TRUE(FramesUntil([&] { return !server.Hits().empty(); }));
}

TEST_F(FlowAnalyticsTest, TheDayCountFollowsTheFirstPost) {
    flow->GA_EVENT_GAME_FLOW("a");
    ForegroundFor(5.0);
    const std::string deviceId = Prefs().GetString("StepLogUserId");
    // From 9:00 on the 10th to 8:00 on the 13th is less than three full days. The count is still 3
    // because it compares midnights.
    SetToday(2026, 5, 13, 8);
    ForegroundFor(5.0);
    const Fields fields = LastPost();
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0].second, deviceId);  // drawn once
    EXPECT_EQ(fields[1].second, "3");
}

TEST_F(FlowAnalyticsTest, NothingRecordedNothingPosted) {
    ForegroundFor(10.0);
    EXPECT_TRUE(server.Hits().empty());
    // The device identity is drawn only for a post that will be made, so an empty log leaves no
    // key behind.
    EXPECT_FALSE(Prefs().HasKey("StepLogUserId"));
}

TEST_F(FlowAnalyticsTest, SwitchedOffNothingIsRecordedOrPosted) {
    AdMgr::GA_Flow_Switch = 0;
    flow->GA_EVENT_GAME_FLOW("a");
    // The list is not even created, so the switch is tested before the log is touched.
    EXPECT_FALSE(FlowAnalytics::flowList);
    AdMgr::GA_Flow_Switch = 1;
    flow->GA_EVENT_GAME_FLOW("a");
    // Here a step is already recorded when the switch goes off. The focus loss has to test the
    // switch as well.
    AdMgr::GA_Flow_Switch = 0;
    logLines.clear();
    ForegroundFor(10.0);
    EXPECT_TRUE(server.Hits().empty());
    EXPECT_TRUE(logLines.empty());
    EXPECT_FALSE(Prefs().HasKey("StepLogUserId"));
}

TEST_F(FlowAnalyticsTest, NoAddressNoPostAndNoDeviceIdentity) {
    SetSetting("flowLog.eventServerUrl", "");
    flow->GA_EVENT_GAME_FLOW("a");
    ForegroundFor(10.0);
    EXPECT_TRUE(server.Hits().empty());
    EXPECT_FALSE(Prefs().HasKey("StepLogUserId"));
}

TEST_F(FlowAnalyticsTest, PlainHttpIsNotPosted) {
    SetSetting("flowLog.eventServerUrl", server.PlainHttpUrl("/"));
    flow->GA_EVENT_GAME_FLOW("a");
    ForegroundFor(10.0);
    EXPECT_TRUE(server.Hits().empty());
    EXPECT_TRUE(ErrorContains("https"));
    EXPECT_FALSE(Prefs().HasKey("StepLogUserId"));
}

TEST_F(FlowAnalyticsTest, DeliveredChunksAreNotSentAgain) {
    // Each piece is 153 characters and two would make 306, past the limit of 200, so each new
    // piece archives the one before it. The 'c' piece stays open in lastVaule.
    for (int i = 0; i < 3; ++i) flow->AddFlowData(std::string(150, 'a' + i));  // three chunks: two archived
    ASSERT_EQ(FlowAnalytics::flowList->size(), 2u);

    server.Reply(500, "busy");  // not delivered: everything stays
    ForegroundFor(5.0);
    EXPECT_EQ(FlowAnalytics::flowList->size(), 2u);

    server.Reply(200, "ok");
    ForegroundFor(5.0);
    const std::string sent = LastPost().at(4).second;
    EXPECT_EQ(sent,
              "0_" + std::string(150, 'a') + "|0_,1_" + std::string(150, 'b') + "|0_," + std::string(150, 'c') + "|0_");
    // Delivery drops the archived chunks only. The open 'c' chunk was sent but is still being
    // filled, so it stays and goes out again under its number.
    EXPECT_TRUE(FlowAnalytics::flowList->empty());

    flow->AddFlowData(std::string(150, 'd'));  // archives the 'c' chunk as number 2
    ForegroundFor(5.0);
    const std::string again = LastPost().at(4).second;
    // The expected text stops at the last '|', because the clock has moved on since the 'c' step
    // and the seconds of the 'd' piece are not the point here.
    const std::string expectedStart = "2_" + std::string(150, 'c') + "|0_," + std::string(150, 'd') + "|";
    EXPECT_EQ(again.substr(0, expectedStart.size()), expectedStart);
}

TEST_F(FlowAnalyticsTest, TheKeptLogIsBounded) {
    // The first piece archives nothing, so the limit plus 11 pieces make the limit plus 10 chunks.
    // The oldest ten, numbers 0 to 9, are dropped and number 10 leads.
    for (std::size_t i = 0; i < FlowAnalytics::kMaxKeptChunks + 11; ++i) flow->AddFlowData(std::string(150, 'x'));
    EXPECT_EQ(FlowAnalytics::flowList->size(), FlowAnalytics::kMaxKeptChunks);
    EXPECT_EQ(FlowAnalytics::flowList->front().substr(0, 3), "10_");
}

TEST_F(FlowAnalyticsTest, TheAnalyticsObjectRecordsItsSteps) {
    GameAnalysticCtrl::ResetForTests();
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnKillAi);
    ga.GA_ReviveWatchVedio(3);
    ga.GA_SettlementScreen("Endless");
    // The clock does not move between the three reports, so each piece carries 0 seconds.
    EXPECT_EQ(FlowAnalytics::lastVaule, "d|0_g|0_j|0_");
    GameAnalysticCtrl::ResetForTests();
}

}  // namespace

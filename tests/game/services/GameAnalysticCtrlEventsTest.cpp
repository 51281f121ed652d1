// The analytics event catalogue: the counters the video requests raise, the
// duration texts, and the second family's texts.
#include <gtest/gtest.h>

#include <tuple>

#include "ServicesFixture.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/services/AnalyzeLogic.h"
#include "game/services/GA_Ctrl.h"
#include "game/services/GameAnalysticCtrl.h"

namespace {

using Event = std::tuple<std::string, std::string, std::string>;

// The fixture attaches one recording callback to both event families, so their reports land in a
// single list in the order they were raised. Tests call the report methods and compare the
// recorded triples, or read the counters the calls leave behind. Controller and callbacks are
// static, so the destructor resets them for the next test.
class AnalyticsEventsTest : public services_test::ServicesTest {
protected:
    AnalyticsEventsTest() {
        GameAnalysticCtrl::ResetForTests();
        // Both services hold a callback that captures this, so the destructor has to replace both
        // with empty ones.
        auto record = [this](const std::string& a, const std::string& b, const std::string& c) {
            events.emplace_back(a, b, c);
        };
        GameAnalysticCtrl::AttachService(record);
        AnalyzeLogic::AttachService(record);
    }
    ~AnalyticsEventsTest() override {
        GameAnalysticCtrl::ResetForTests();
        GameAnalysticCtrl::AttachService({});
        AnalyzeLogic::AttachService({});
    }
    std::vector<Event> events;
};

// Each row: a video request, and the day's counters it must leave after two calls.
struct VideoCase {
    const char* name;
    // A plain function pointer is enough because the rows' lambdas capture nothing; one with a
    // capture would not convert.
    void (*request)(GameAnalysticCtrl&);
    int revive, gift, demo, gem;
};

class VideoRequestTest : public AnalyticsEventsTest, public testing::WithParamInterface<VideoCase> {};

TEST_P(VideoRequestTest, RaisesTheDailyTotalAndItsKind) {
    const VideoCase& c = GetParam();
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    c.request(ga);
    // The second call separates adding one from setting the counter to 1.
    c.request(ga);
    EXPECT_EQ(ga.rewardAd, 2);
    EXPECT_EQ(ga.reviveRewardAd, c.revive);
    EXPECT_EQ(ga.giftRewardAd, c.gift);
    EXPECT_EQ(ga.demoRewardAd, c.demo);
    EXPECT_EQ(ga.gemRewardAd, c.gem);
    EXPECT_EQ(ga.settleRewardAd, 0);  // nothing raises it
    std::vector<std::string> counts;
    // This event carries the running daily total, so two requests must report "1" and then "2".
    // The other events of a request are skipped here.
    for (const Event& e : events)
        if (std::get<0>(e) == "VideoWatchCount") counts.push_back(std::get<1>(e));
    EXPECT_EQ(counts, (std::vector<std::string>{"1", "2"}));

    // They reach the save with the other counters.
    ga.OnCloseGame();
    // The fallback is 0, so the rows that expect 0 hold whether the key is stored or absent. The
    // total of 2 proves that the save took place.
    EXPECT_EQ(Values().Load<int>("rewardAd", 0), 2);
    EXPECT_EQ(Values().Load<int>("reviveRewardAd", 0), c.revive);
    EXPECT_EQ(Values().Load<int>("gemRewardAd", 0), c.gem);
}

// The last four kinds raise only the total, so their four kind counters all stay 0.
INSTANTIATE_TEST_SUITE_P(
    Placements, VideoRequestTest,
    testing::Values(VideoCase{"Revive", [](GameAnalysticCtrl& g) { g.GA_ReviveVideoWatch(); }, 2, 0, 0, 0},
                    VideoCase{"Gift", [](GameAnalysticCtrl& g) { g.GA_GiftVideoWatch(); }, 0, 2, 0, 0},
                    VideoCase{"Demo", [](GameAnalysticCtrl& g) { g.GA_DemoVideoWatch(3001); }, 0, 0, 2, 0},
                    VideoCase{"Gem", [](GameAnalysticCtrl& g) { g.GA_GemVideoWatch(); }, 0, 0, 0, 2},
                    VideoCase{"Inter", [](GameAnalysticCtrl& g) { g.GA_InterVideoWatch(); }, 0, 0, 0, 0},
                    VideoCase{"CoinBuffer", [](GameAnalysticCtrl& g) { g.GA_CoinBufferVedioWatch(); }, 0, 0, 0, 0},
                    VideoCase{"Offline", [](GameAnalysticCtrl& g) { g.GA_OfflineVedioWatch(); }, 0, 0, 0, 0},
                    VideoCase{"UpFree", [](GameAnalysticCtrl& g) { g.GA_UpFreeAdVedioWatch(); }, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST_F(AnalyticsEventsTest, AReviveRequestReportsItsCounts) {
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    // Anything reported while the instance was being created is dropped, so the list holds just
    // this request's three events.
    events.clear();
    ga.GA_ReviveVideoWatch();
    EXPECT_EQ(events, (std::vector<Event>{{"VideoWatchtime", "ReviveVideoWatch", ""},
                                          {"VideoWatchCount", "1", ""},
                                          {"ReviveVideoWatch", "1", ""}}));
}

TEST_F(AnalyticsEventsTest, DurationsAreWholeSecondsSinceTheirStart) {
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    ga.UpdateStartGameTime();
    clock.Advance(75.9);
    ga.SetRevive();
    clock.Advance(12.5);
    events.clear();
    // The fraction is dropped after the whole span is taken: 75.9 + 12.5 = 88.4 gives 88, where
    // cutting each part first would give 87. The revive time counts from SetRevive only, so 12.5
    // gives 12.
    ga.GA_EndlseeTime(7);
    ga.GA_TimelimitTimeRevive(8);
    EXPECT_EQ(events, (std::vector<Event>{{"EndlessTime", "88", "7"}, {"TimeLimitTimeRevive", "12", "8"}}));
}

TEST(WholeSecondsTest, DropsFractionsAndKeepsTheSign) {
    const save::DateTime start = save::MakeDateTime(2026, 1, 31, 23, 59, 30);
    // Thirty seconds remain to midnight and 45 follow it, so the 75 also crosses the end of a
    // month.
    EXPECT_EQ(GameAnalysticCtrl::WholeSeconds(start, save::MakeDateTime(2026, 2, 1, 0, 0, 45)), 75);
    // The span is just short of a second and must not be rounded up to 1.
    EXPECT_EQ(GameAnalysticCtrl::WholeSeconds(start, start + save::Ticks(9'999'999)), 0);
    EXPECT_EQ(GameAnalysticCtrl::WholeSeconds(start, save::MakeDateTime(2026, 1, 31, 23, 58, 30)), -60);
}

TEST_F(AnalyticsEventsTest, FlagsAndNumbersBecomeText) {
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    events.clear();
    // Flags are written as "True" and "False" with a capital letter, while numbers become plain
    // decimal text.
    ga.GA_SkinBuys(3004, true);
    ga.GA_IdleTDLevel(12, false);
    ga.GA_GemVideoloaded(false);
    ga.GA_UpLevel(9);
    EXPECT_EQ(events, (std::vector<Event>{{"SkinBuy", "3004", "True"},
                                          {"IdleZombieLevel", "12", "False"},
                                          {"Videoloaded", "GemVideoloaded", "False"},
                                          {"UpLevel", "level9", ""}}));
}

TEST_F(AnalyticsEventsTest, SecondFamilyTexts) {
    GA_Ctrl::usetankstartgame(5002);
    GA_Ctrl::unlocktank(3001, false);
    GA_Ctrl::VideofreeCoin("gem", true, "Dam_Freevideowatch");
    // One call reports three events, one for each number, and their order is part of the
    // comparison.
    GA_Ctrl::Evaluationpage(true, 300, 12, 2);
    GA_Ctrl::clickIdleTD();  // reports nothing
    EXPECT_EQ(events, (std::vector<Event>{{"UIScene", "use", "tank_5002"},
                                          {"tankbuy", "tank_3001", "False"},
                                          {"Shop", "click", "gem_Dam_Freevideowatch"},
                                          {"Evaluationpage_yes", "GamingTime", "300"},
                                          {"Evaluationpage_yes", "KillNumber", "12"},
                                          {"Evaluationpage_yes", "Rank", "2"}}));
}

TEST_F(AnalyticsEventsTest, DeathAndSkillReportsFollowTheMode) {
    using Mode = GlobalPersistanceData::GameMode;
    // The mode is static and shared with other tests. It is saved here and put back before the
    // comparison, so a mismatch cannot leave it changed.
    const Mode saved = GlobalPersistanceData::CurrentGameMode;
    // Four modes give six events, because TD reports nothing for either call. The texts follow no
    // common pattern: the middle mode uses "MidLevelTime" but "MidSkillchoose", so they cannot be
    // built from one prefix.
    for (Mode mode : {Mode::Endless, Mode::HighLevel, Mode::MidLevel, Mode::TD}) {
        GlobalPersistanceData::CurrentGameMode = mode;
        GA_Ctrl::MyTankDied(3, 5);
        GA_Ctrl::Gameskillchoose(4, "Shield");
    }
    GlobalPersistanceData::CurrentGameMode = saved;
    EXPECT_EQ(events, (std::vector<Event>{{"EndlessLevelTime", "3", "5"},
                                          {"EndlessSkillchoose", "4", "Shield"},
                                          {"HighLevelTime", "3", "5"},
                                          {"HighLevelSkillchoose", "4", "Shield"},
                                          {"MidLevelTime", "3", "5"},
                                          {"MidSkillchoose", "4", "Shield"}}));
}

}  // namespace

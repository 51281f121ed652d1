// The analytics counters: new-day detection from the saved last play time,
// what a new day resets, the saves, and the one-time markers.
#include <gtest/gtest.h>

#include <iterator>
#include <tuple>
#include <utility>

#include "ServicesFixture.h"
#include "game/services/GameAnalysticCtrl.h"

namespace {

using Event = std::tuple<std::string, std::string, std::string>;

// Checks how the analytics counters live through launches, days and closing. The tests that depend
// on saved data write it through Values() and set the clock first, then call Instance(), because
// creating the instance is what reads the saved state and decides whether the day is new.
// ResetForTests() followed by Instance() plays the part of another launch over the same saved
// values. Outgoing events are captured by the attached callback, so a test can compare names and
// order. The category table at the end is checked on its own, without this fixture.
class GameAnalysticCtrlTest : public services_test::ServicesTest {
protected:
    GameAnalysticCtrlTest() {
        // The instance is static, so one left by an earlier test would bring its counters along
        // and skip reading the values this test saves.
        GameAnalysticCtrl::ResetForTests();
        GameAnalysticCtrl::AttachService(
            [this](const std::string& a, const std::string& b, const std::string& c) { events.emplace_back(a, b, c); });
    }
    ~GameAnalysticCtrlTest() override {
        GameAnalysticCtrl::ResetForTests();
        // The attached callback holds this fixture's address. It has to be replaced before the
        // events vector is destroyed, or a later event would write into a dead object.
        GameAnalysticCtrl::AttachService({});
    }

    // Converts the date as if it were UTC, so the code under test sees exactly these fields only
    // while the local offset is zero. The default hour is noon, far from either midnight.
    void SetToday(int year, int month, int day, int hour = 12) {
        clock.Set(static_cast<double>(core::SecondsAsIfUtc(core::LocalDateTime{year, month, day, hour, 0, 0})));
    }

    // Events in the order they were sent. Creating the instance already sends some, so tests that
    // compare the whole list clear it after the first Instance() call.
    std::vector<Event> events;
};

TEST_F(GameAnalysticCtrlTest, FirstLaunchEverIsANewDayWithEveryMarkerSet) {
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    EXPECT_TRUE(ga.isSecondDay);
    EXPECT_TRUE(ga.isFirstOpenGame);
    EXPECT_TRUE(ga.isFirstEnterGame);
    EXPECT_EQ(ga.todayGameCount, 0);
    EXPECT_EQ(ga.gameCount, 0);
    EXPECT_EQ(ga.videoId, 0);
    // Unlike videoId, which starts at 0, this one starts at -1.
    EXPECT_EQ(ga.interId, -1);
    // Stops the test here on an empty list, as reading events[0] below would then be out of range.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], (Event{"NetState", "OpenGame", "True"}));
}

// Each row: the saved last play time, today, and whether it is a new day.
struct DayCase {
    const char* name;
    // The last play is saved at 23:30 on this date.
    int lastYear, lastMonth, lastDay;
    int year, month, day;
    // Also decides whether the daily counters are expected to be 0 or to keep their saved values.
    bool newDay;
};

class NewDayTest : public GameAnalysticCtrlTest, public testing::WithParamInterface<DayCase> {};

// The last play is at 23:30 and the launch at 00:00, which separates a date comparison from one of
// elapsed time. NextDay is only 30 minutes later yet counts as new, while SameDay has a launch
// hour earlier than the saved one and still counts as the same day.
TEST_P(NewDayTest, ComparesCalendarDates) {
    const DayCase& c = GetParam();
    Values().Save("lastPlayTime", save::MakeDateTime(c.lastYear, c.lastMonth, c.lastDay, 23, 30));
    // Each seeded counter has its own nonzero value, so a missed reset, an unwanted one or two
    // swapped keys all give a wrong number.
    Values().Save("todayGameCount", 4);
    Values().Save("rewardAd", 3);
    Values().Save("gemRewardAd", 2);
    Values().Save("todayOpenGame", 6);
    Values().Save("analyticsGameCount", 40);
    SetToday(c.year, c.month, c.day, 0);

    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    EXPECT_EQ(ga.isSecondDay, c.newDay);
    EXPECT_EQ(ga.todayGameCount, c.newDay ? 0 : 4);
    EXPECT_EQ(ga.rewardAd, c.newDay ? 0 : 3);
    EXPECT_EQ(ga.gemRewardAd, c.newDay ? 0 : 2);
    EXPECT_EQ(ga.todayOpenGame, c.newDay ? 0 : 6);
    EXPECT_EQ(ga.gameCount, 40);  // kept across days
}

// The rows defeat comparisons of a single field. From 31 January to 1 February the day number
// falls although the day is new; from 10 February back to 20 January it rises although the date is
// earlier, and the answer must be false. The last argument names each case, so the names must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Days, NewDayTest,
                         testing::Values(DayCase{"SameDay", 2026, 5, 10, 2026, 5, 10, false},
                                         DayCase{"NextDay", 2026, 5, 10, 2026, 5, 11, true},
                                         DayCase{"AcrossAMonthEnd", 2026, 1, 31, 2026, 2, 1, true},
                                         DayCase{"AcrossAYearEnd", 2025, 12, 31, 2026, 1, 1, true},
                                         DayCase{"LeapDay", 2028, 2, 28, 2028, 2, 29, true},
                                         // The clock set back: the saved day is later than today.
                                         DayCase{"ClockSetBackAcrossAMonthEnd", 2026, 6, 20, 2026, 5, 10, false},
                                         DayCase{"ClockSetBackToALaterDayOfAnEarlierMonth", 2026, 2, 10, 2026, 1, 20,
                                                 false},
                                         DayCase{"ClockSetBackAYear", 2027, 3, 15, 2026, 2, 20, false}),
                         [](const testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST_F(GameAnalysticCtrlTest, SavesOnCloseAndTheNextLaunchTheSameDayContinues) {
    SetToday(2026, 3, 14, 9);
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    ga.AddPlayTimes();
    ga.AddPlayTimes();
    ga.AddOpenGameTimes();
    // These two are set directly on the fields, so the test covers saving and loading them, not
    // how they are counted.
    ga.rewardAd = 5;
    ga.deathInterad = 1;
    clock.Advance(3600.0);
    ga.OnCloseGame();
    EXPECT_EQ(events.back(), (Event{"NetState", "CloseGame", "True"}));

    // The saved time is that of closing: launched at 9:00, closed one hour later, so 10:00 is
    // expected.
    EXPECT_EQ(Values().Load<save::DateTime>("lastPlayTime", {}), save::MakeDateTime(2026, 3, 14, 10));
    // From here on ga refers to a freed object, which is why the second launch gets its own
    // reference.
    GameAnalysticCtrl::ResetForTests();
    clock.Advance(3600.0);
    GameAnalysticCtrl& again = GameAnalysticCtrl::Instance();
    // The second launch is at 11:00 on the same date, so the daily counters must carry on instead
    // of starting from 0.
    EXPECT_FALSE(again.isSecondDay);
    EXPECT_EQ(again.todayGameCount, 2);
    EXPECT_EQ(again.gameCount, 2);
    EXPECT_EQ(again.todayOpenGame, 1);
    EXPECT_EQ(again.rewardAd, 5);
    EXPECT_EQ(again.deathInterad, 1);
}

// Every counter reaches its own key at closing, each with a value of its own so
// that a key left out or two swapped show.
TEST_F(GameAnalysticCtrlTest, ClosingSavesEveryCounterUnderItsKey) {
    struct Counter {
        // The key matches the field's name except for gameCount, which is saved as
        // analyticsGameCount.
        const char* key;
        // A pointer to member lets one table drive both the writing loop and the checking loop.
        int GameAnalysticCtrl::*field;
    };
    const Counter counters[] = {
        {"todayGameCount", &GameAnalysticCtrl::todayGameCount}, {"analyticsGameCount", &GameAnalysticCtrl::gameCount},
        {"todayOpenGame", &GameAnalysticCtrl::todayOpenGame},   {"rewardAd", &GameAnalysticCtrl::rewardAd},
        {"reviveRewardAd", &GameAnalysticCtrl::reviveRewardAd}, {"giftRewardAd", &GameAnalysticCtrl::giftRewardAd},
        {"settleRewardAd", &GameAnalysticCtrl::settleRewardAd}, {"demoRewardAd", &GameAnalysticCtrl::demoRewardAd},
        {"gemRewardAd", &GameAnalysticCtrl::gemRewardAd},       {"interad", &GameAnalysticCtrl::interad},
        {"reviveInterad", &GameAnalysticCtrl::reviveInterad},   {"deathInterad", &GameAnalysticCtrl::deathInterad},
        {"timeInterad", &GameAnalysticCtrl::timeInterad},
    };
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    int value = 11;
    // The 13 rows receive 11 to 23 in table order.
    for (const Counter& c : counters) ga.*c.field = value++;
    ga.OnCloseGame();
    value = 11;
    // The fallback of -1 is given to no counter, so it can only mean that the key was not saved.
    for (const Counter& c : counters) EXPECT_EQ(Values().Load<int>(c.key, -1), value++) << c.key;
}

// Text stored where a date and a number are expected must fall back to the defaults. An unreadable
// date then counts as a new day, as on a first launch. The 0 in gameCount comes from the fallback
// and not from the day change, which leaves that counter alone.
TEST_F(GameAnalysticCtrlTest, DamagedSavedValuesReadAsTheirDefaults) {
    SetToday(2026, 3, 14);
    Values().Save("lastPlayTime", std::string("yesterday-ish"));
    Values().Save("analyticsGameCount", std::string("many"));
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    EXPECT_TRUE(ga.isSecondDay);
    EXPECT_EQ(ga.gameCount, 0);
}

TEST_F(GameAnalysticCtrlTest, AMatchStartCountsAndClearsTheRevive) {
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    ga.SetRevive();
    EXPECT_TRUE(ga.isRevive);
    // Drops the events sent while the instance was created, so the list below holds only what the
    // match start sends.
    events.clear();
    ga.AddPlayTimes();
    EXPECT_FALSE(ga.isRevive);
    EXPECT_EQ(ga.todayGameCount, 1);
    EXPECT_EQ(ga.gameCount, 1);
    EXPECT_EQ(events, (std::vector<Event>{{"PlayCountTotal", "1", ""}, {"PlayCount", "1", ""}}));
}

TEST_F(GameAnalysticCtrlTest, FirstMarkersAreClearedAndSaved) {
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    ga.GA_OpenGame();
    EXPECT_FALSE(ga.isFirstOpenGame);
    EXPECT_TRUE(ga.isFirstEnterGame);
    // OnCloseGame() was not called, so the marker can survive this only if GA_OpenGame() saved it
    // at once.
    GameAnalysticCtrl::ResetForTests();
    GameAnalysticCtrl& again = GameAnalysticCtrl::Instance();
    EXPECT_FALSE(again.isFirstOpenGame);
    EXPECT_TRUE(again.isFirstEnterGame);
    again.GA_EnterGame();
    EXPECT_FALSE(again.isFirstEnterGame);
    EXPECT_TRUE(Values().Exists("isFirstEnterGame"));
}

TEST_F(GameAnalysticCtrlTest, OnlyTheFirstTutorialStepIsMarked) {
    // Called for its side effect: the instance has to exist to hear the guidance events raised
    // below.
    GameAnalysticCtrl::Instance();
    events.clear();
    GameEvent::evtGameGuidance.Raise(GuidanceState::StartMove);
    EXPECT_FALSE(Values().Exists("GA_NewUser"));
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnEatEXP);
    // A later step adds no event, as the full comparison below shows; only OnEatEXP sends one and
    // leaves the marker.
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnUpSkill);
    EXPECT_EQ(Values().Load<std::string>("GA_NewUser", ""), "true");
    EXPECT_EQ(events, (std::vector<Event>{{"Guide", "level1", ""}}));
}

TEST_F(GameAnalysticCtrlTest, AResetInstanceNoLongerListens) {
    GameAnalysticCtrl::Instance();
    GameAnalysticCtrl::ResetForTests();
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnEatEXP);  // must not reach the freed object
    // The handler would have saved this key, so its absence shows that it did not run.
    EXPECT_FALSE(Values().Exists("GA_NewUser"));
}

TEST_F(GameAnalysticCtrlTest, TheModeIsMarkedOnceAsEntered) {
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    events.clear();
    ga.GA_Mode("endless");
    // The entered mark is shared by the modes, not kept for each: "timed" reports its button but
    // no GamePlay event, because "endless" has already used the mark.
    ga.GA_Mode("timed");
    EXPECT_EQ(events, (std::vector<Event>{{"HomeScreen", "ModeBtn", "endless"},
                                          {"GamePlay", "endless", ""},
                                          {"HomeScreen", "ModeBtn", "timed"}}));
}

// The event categories in their fixed places 0 to 45, each with the name the
// analytics side knows it by.
using L = GameAnalysticCtrl::Layer1;
// A row's position is the number expected of its category, so a category inserted, moved or
// renamed in the enum makes a row fail. A new one needs its row at the matching place and a new
// count in the test below.
const std::pair<L, const char*> kLayer1Golden[] = {
    {L::HomeScreen, "HomeScreen"},
    {L::PlayCountTotal, "PlayCountTotal"},
    {L::PlayCount, "PlayCount"},
    {L::OpenGame, "OpenGame"},
    {L::EnterGame, "EnterGame"},
    {L::SkinBuy, "SkinBuy"},
    {L::TimeLimitTime, "TimeLimitTime"},
    {L::EndlessTime, "EndlessTime"},
    {L::ChristmasTime, "ChristmasTime"},
    {L::TimeLimitTimeRevive, "TimeLimitTimeRevive"},
    {L::EndlessTimeRevive, "EndlessTimeRevive"},
    {L::ChristmasRevive, "ChristmasRevive"},
    {L::TimeLimitSkill, "TimeLimitSkill"},
    {L::EndlessTimeSkill, "EndlessTimeSkill"},
    {L::ReviveScreen, "ReviveScreen"},
    {L::SettlementScreen, "SettlementScreen"},
    {L::RateScreen, "RateScreen"},
    {L::ShareScene, "ShareScene"},
    {L::Task, "Task"},
    {L::GameTime, "GameTime"},
    {L::Interloadingtime, "Interloadingtime"},
    {L::VideoWatchtime, "VideoWatchtime"},
    {L::VideoWatchCount, "VideoWatchCount"},
    {L::ReviveVideoWatch, "ReviveVideoWatch"},
    {L::InterVideoWatch, "InterVideoWatch"},
    {L::GiftVideoWatch, "GiftVideoWatch"},
    {L::SettlementReviveVideoWatch, "SettlementReviveVideoWatch"},
    {L::DemoVideoWatch, "DemoVideoWatch"},
    {L::GemVideoWatch, "GemVideoWatch"},
    {L::Videoloaded, "Videoloaded"},
    {L::InterWatchtime, "InterWatchtime"},
    {L::InterWatchCount, "InterWatchCount"},
    {L::ReviveInterWatch, "ReviveInterWatch"},
    {L::DeathInterWatch, "DeathInterWatch"},
    {L::TimeLimitPassInterWatch, "TimeLimitPassInterWatch"},
    {L::Interloaded, "Interloaded"},
    {L::NetState, "NetState"},
    {L::Jx_AD, "Jx_AD"},
    {L::GamePlay, "GamePlay"},
    {L::Guide, "Guide"},
    {L::UpLevel, "UpLevel"},
    {L::christmasModle, "christmasModle"},
    {L::TankUpgrade, "TankUpgrade"},
    {L::SkillUpgrade, "SkillUpgrade"},
    {L::JxAds, "JxAds"},
    {L::IdleZombieLevel, "IdleZombieLevel"},
};

TEST(Layer1Test, EveryNameInItsFixedPlace) {
    constexpr int kCount = static_cast<int>(std::size(kLayer1Golden));
    // The loop checks only the rows present, so a row lost from the end would pass unnoticed
    // without this fixed count.
    ASSERT_EQ(kCount, 46);
    for (int i = 0; i < kCount; ++i) {
        const auto& [layer, name] = kLayer1Golden[i];
        EXPECT_EQ(static_cast<int>(layer), i) << name;
        // Compares the characters; a plain equality would compare the two pointers.
        EXPECT_STREQ(GameAnalysticCtrl::Layer1Name(layer), name) << "place " << i;
    }
    // The first number past the table, 46, must give an empty text and not a null pointer.
    EXPECT_STREQ(GameAnalysticCtrl::Layer1Name(static_cast<L>(kCount)), "");
}

}  // namespace

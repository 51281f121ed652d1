// Calendar readings of Unix times and the manual clocks the headless host drives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/core/Clock.h"

namespace {

// Checks the conversion between Unix seconds and calendar fields, then the clocks built around it.
// The table pins down what CalendarFromUnix returns, and the zone tests use that function as the
// yardstick for a clock's Local(). Manual clocks are stepped by hand and compared exactly, while
// the real clocks can only be held to bounds and agreement. Tests that depend on the system zone
// go through ZoneTest, because TZ belongs to the whole process.
struct CalendarCase {
    double unix;
    std::int64_t offset;
    core::LocalDateTime expected;
};

class CalendarTest : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(CalendarTest, ReadsTheCivilDate) {
    const CalendarCase& c = GetParam();
    // In the -0.5 row the second is floored to -1, which reads 23:59:59 on Dec 31 1969, and the
    // half second left over becomes 500 ms. Weekdays count from Sunday as 0, so Thursday, Jan 1
    // 1970, gives 4.
    EXPECT_EQ(core::CalendarFromUnix(c.unix, c.offset), c.expected);
}

// {year, month, day, hour, minute, second, millisecond, dayOfWeek}
INSTANTIATE_TEST_SUITE_P(Cases, CalendarTest,
                         ::testing::Values(CalendarCase{0.0, 0, {1970, 1, 1, 0, 0, 0, 0, 4}},
                                           CalendarCase{-0.5, 0, {1969, 12, 31, 23, 59, 59, 500, 3}},
                                           CalendarCase{951782400.0, 0, {2000, 2, 29, 0, 0, 0, 0, 2}},
                                           CalendarCase{1798761599.25, 0, {2026, 12, 31, 23, 59, 59, 250, 4}},
                                           // Month and year end crossed by the zone offset, both ways.
                                           CalendarCase{1798761599.0, 8 * 3600, {2027, 1, 1, 7, 59, 59, 0, 5}},
                                           CalendarCase{1798761600.0, -5 * 3600, {2026, 12, 31, 19, 0, 0, 0, 4}},
                                           CalendarCase{4107542400.0, 0, {2100, 3, 1, 0, 0, 0, 0, 1}}));

TEST(ClockTest, SecondsAsIfUtcUndoesTheCalendar) {
    // -86401 lies one second before the start of Dec 31 1969, so the way back is also tried across
    // a day boundary below zero.
    for (double t : {0.0, 951782400.0, 1798761599.0, -86401.0, 4107542399.0}) {
        core::LocalDateTime when = core::CalendarFromUnix(t);
        EXPECT_EQ(core::SecondsAsIfUtc(when), static_cast<std::int64_t>(t)) << t;
    }
    // Local midnight "as if UTC" is a whole number of days.
    core::LocalDateTime midnight{2026, 3, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(core::SecondsAsIfUtc(midnight) % 86400, 0);
    core::LocalDateTime dayBefore{2026, 2, 28, 0, 0, 0, 0, 0};
    EXPECT_EQ(core::SecondsAsIfUtc(midnight) - core::SecondsAsIfUtc(dayBefore), 86400);
}

TEST(ClockTest, ManualRealtimeClockMovesOnlyWhenTold) {
    core::ManualRealtimeClock clock(2.0);
    EXPECT_EQ(clock.Now(), 2.0);
    clock.Advance(0.5);
    EXPECT_EQ(clock.Now(), 2.5);
    clock.Set(10.0);
    EXPECT_EQ(clock.Now(), 10.0);
    clock.AdvanceFrames(90);
    EXPECT_EQ(clock.Now(), 13.0);
    // At 30 frames per second, 300000 single steps are 10000 s on top of 13. The comparison is
    // exact, so rounding error must not pile up from step to step.
    for (int i = 0; i < 300000; ++i) clock.AdvanceFrames();
    EXPECT_EQ(clock.Now(), 10013.0);
}

TEST(ClockTest, SteadyClockNeverGoesBack) {
    core::SteadyRealtimeClock clock;
    double previous = clock.Now();
    EXPECT_GE(previous, 0.0);
    for (int i = 0; i < 1000; ++i) {
        double now = clock.Now();
        // Equal readings pass, since two calls may fall within one clock tick.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(ClockTest, ManualWallClockLandsOnWholeSecondsByFrames) {
    // Summing 1/30 s in a double at this magnitude falls short of the second;
    // frame stepping must not.
    core::ManualWallClock clock(1798761599.0);
    clock.SetUtcOffset(0);
    clock.AdvanceFrames(29);
    EXPECT_EQ(clock.UnixSeconds(), 1798761599);
    EXPECT_EQ(clock.Local().year, 2026);
    clock.AdvanceFrames();
    EXPECT_EQ(clock.UnixTime(), 1798761600.0);
    EXPECT_EQ(clock.Local(), (core::LocalDateTime{2027, 1, 1, 0, 0, 0, 0, 5}));
}

TEST(ClockTest, WholeSecondsRoundDownBeforeTheEpoch) {
    core::ManualWallClock clock(-1.5);
    // Rounding goes down, not toward zero: a plain integer cast of -1.5 would give -1.
    EXPECT_EQ(clock.UnixSeconds(), -2);
}

// Uses a POSIX zone rule (no zone database needed) and restores TZ afterwards.
class ZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        // The text is copied because the pointer from getenv may no longer hold once setenv
        // changes the variable.
        if (hadTz_) saved_ = tz;
    }
    void TearDown() override {
        // An unset TZ and an empty one mean different things, so a variable that was absent is
        // removed again.
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char* rule) {
        setenv("TZ", rule, 1);
        tzset();
    }

private:
    bool hadTz_ = false;
    std::string saved_;
};

TEST_F(ZoneTest, SystemZoneIsUsedUnlessAnOffsetIsPinned) {
    UseZone("XYZ-8");  // eight hours east of UTC
    core::ManualWallClock clock(1798761599.0);
    EXPECT_EQ(clock.Local(), core::CalendarFromUnix(1798761599.0, 8 * 3600));
    clock.SetUtcOffset(-3600);
    EXPECT_EQ(clock.Local(), core::CalendarFromUnix(1798761599.0, -3600));
    EXPECT_EQ(clock.UnixSeconds(), 1798761599);  // the zone never changes Unix time
}

TEST_F(ZoneTest, SystemWallClockAgreesWithItsUnixTime) {
    UseZone("UTC0");
    core::SystemWallClock clock;
    double t = clock.UnixTime();
    EXPECT_GT(t, 1.7e9);
    core::LocalDateTime local = clock.Local();
    core::LocalDateTime fromUnix = core::CalendarFromUnix(t);
    EXPECT_EQ(local.year, fromUnix.year);
    EXPECT_EQ(local.dayOfWeek, core::CalendarFromUnix(static_cast<double>(core::SecondsAsIfUtc(local))).dayOfWeek);
}

}  // namespace

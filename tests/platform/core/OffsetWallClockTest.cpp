// The moved wall clock follows its base in its base's zone; the flag takes whole seconds within a century.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/OffsetWallClock.h"

namespace {

// Checks a clock that adds a fixed number of seconds to another clock, and the command-line flag
// that supplies such a number. The moved clock reads its base on each call, so advancing the base
// advances it too, and local time uses the base's UTC offset. The first test moves by a day and a
// second, from 23:59:59 on 31 December to 00:00:00 UTC on 2 January.
TEST(OffsetWallClockTest, CrossesDaysInTheBaseClocksZoneAndFollowsIt) {
    core::ManualWallClock base(1798761599.0);  // 2026-12-31 23:59:59 UTC
    base.SetUtcOffset(8 * 3600);
    const core::OffsetWallClock moved(base, 86401.0);
    EXPECT_EQ(moved.UnixSeconds(), 1798761599 + 86401);
    EXPECT_EQ(moved.Local(), core::CalendarFromUnix(1798761599.0 + 86401.0, 8 * 3600));
    base.AdvanceFrames(30);
    EXPECT_EQ(moved.UnixSeconds(), 1798761600 + 86401);

    const core::OffsetWallClock back(base, -2.0 * 86400);
    EXPECT_EQ(back.Local().day, 30);  // 2027-01-01 08:00 local, two days back
    EXPECT_EQ(back.Local().month, 12);
}

TEST(OffsetWallClockTest, TheEngineReadsTheMovedClock) {
    core::Engine engine;
    core::ManualWallClock wall(1000.0);
    core::OffsetWallClock moved(wall, -400.0);
    // The engine is given a pointer and reads through it, so the clock must stay alive while the
    // engine uses it. 1000 - 400 gives 600, and the 5 seconds added to the base show up as 605.
    engine.SetWallClock(&moved);
    EXPECT_EQ(engine.wallClock().UnixSeconds(), 600);
    wall.Advance(5.0);
    EXPECT_EQ(engine.wallClock().UnixSeconds(), 605);
}

TEST(OffsetWallClockTest, TheFlagTakesWholeSecondsWithinACentury) {
    const struct {
        std::vector<std::string> args;
        std::optional<std::int64_t> value;  ///< nullopt: refused
        // Compared only for refused input; accepted rows leave it empty.
        const char* errorPart;
    } cases[] = {
        {{"--clock-offset", "90000"}, 90000, ""},
        {{"--clock-offset=-86400"}, -86400, ""},
        {{"--clock-offset", "3155760000"}, 3155760000, ""},
        {{"--clock-offset", "3155760001"}, std::nullopt, "out of range"},
        {{"--clock-offset", "1d"}, std::nullopt, "is not a whole number"},
        {{"--clock-offset", "0.5"}, std::nullopt, "is not a whole number"},
        {{"--clock-offset"}, std::nullopt, "needs a value SECONDS"},
    };
    // The largest accepted value is 100 years of 365.25 days: 100 * 365.25 * 86400 = 3155760000.
    // One second more is refused.
    for (const auto& c : cases) {
        core::FlagRegistry registry;
        // Starts empty and must still be empty after a refusal, so a bad value cannot leave a
        // partial result behind.
        std::optional<std::int64_t> slot;
        core::RegisterClockOffsetFlag(registry, &slot);
        const core::ParseResult r = registry.Parse(c.args);
        EXPECT_EQ(slot, c.value) << c.args.back();
        if (c.value) {
            EXPECT_EQ(r.ExitStatus(), 0) << r.error;
        } else {
            // Bad input ends with status 2 and a message on one line.
            EXPECT_EQ(r.ExitStatus(), 2) << c.args.back();
            EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
            EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
        }
    }
}

}  // namespace

// The stored date-time form: exact to the tick, strict when read.
#include <gtest/gtest.h>

#include "platform/save/DateTime.h"

namespace {

// Runs tables of values and texts through save::FormatDateTime and save::ParseDateTime, then
// carries engine calendar readings into a DateTime and back. Formatting, parsing and FromCalendar
// answer with an optional, so a refused input shows up as an empty result. ToCalendar answers with
// a plain reading and supplies the day of the week, which MakeDateTime is never given.
TEST(DateTimeTest, FormatsAndParsesExactly) {
    struct Case {
        save::DateTime value;
        const char* text;
    };
    const Case cases[] = {
        {save::MakeDateTime(2000, 1, 1), "2000-01-01T00:00:00.0000000"},
        {save::MakeDateTime(2016, 8, 8, 23, 59, 59, 9'999'999), "2016-08-08T23:59:59.9999999"},
        {save::MakeDateTime(2024, 2, 29, 12, 5, 7, 1), "2024-02-29T12:05:07.0000001"},
        {save::MakeDateTime(1, 1, 1), "0001-01-01T00:00:00.0000000"},
        {save::MakeDateTime(9999, 12, 31, 23, 59, 59, 9'999'999), "9999-12-31T23:59:59.9999999"},
        {save::MakeDateTime(1969, 12, 31, 23, 59, 59, 5'000'000), "1969-12-31T23:59:59.5000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(save::FormatDateTime(c.value), c.text);
        // An empty optional never equals a value, so a refused text fails here as well as a
        // wrongly read one.
        EXPECT_EQ(save::ParseDateTime(c.text), c.value) << c.text;
    }
}

// MakeDateTime still builds both values; it is formatting that refuses them. They lie one day
// before 0001-01-01 and one day after 9999-12-31, the two ends of the stored range.
TEST(DateTimeTest, OutsideTheYearRangeHasNoStoredForm) {
    EXPECT_FALSE(save::FormatDateTime(save::MakeDateTime(0, 12, 31)).has_value());
    EXPECT_FALSE(save::FormatDateTime(save::MakeDateTime(10000, 1, 1)).has_value());
}

TEST(DateTimeTest, ParsingIsStrict) {
    // Several of these have the full 27 characters, such as the one ending in Z and the one
    // starting with a plus sign, so a length check alone would let them through.
    const char* bad[] = {
        "",
        "2000-01-01",
        "2000-01-01T00:00:00",
        "2000-01-01T00:00:00.000000",   // six digits
        "2000-01-01 00:00:00.0000000",  // space for T
        "2000-02-30T00:00:00.0000000",  // no such day
        "2001-02-29T00:00:00.0000000",  // not a leap year
        "2000-13-01T00:00:00.0000000",
        "2000-01-01T24:00:00.0000000",
        "2000-01-01T00:60:00.0000000",
        "0000-01-01T00:00:00.0000000",
        "2000-01-01T00:00:00.000000Z",
        "2000-01-0aT00:00:00.0000000",
        "+000-01-01T00:00:00.0000000",
    };
    for (const char* text : bad) EXPECT_FALSE(save::ParseDateTime(text).has_value()) << text;
}

}  // namespace

namespace {

TEST(CalendarTest, EngineReadingsConvertBothWays) {
    // 789 milliseconds are 7'890'000 ticks, hence the fraction .7890000 below.
    core::LocalDateTime reading{2026, 12, 27, 13, 24, 36, 789, 0};
    std::optional<save::DateTime> value = save::FromCalendar(reading);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(save::FormatDateTime(*value), "2026-12-27T13:24:36.7890000");
    core::LocalDateTime back = save::ToCalendar(*value);
    EXPECT_EQ(back, reading) << "27 December 2026 is a Sunday (0)";
    EXPECT_EQ(save::ToCalendar(save::MakeDateTime(2000, 1, 1)).dayOfWeek, 6);
    // 9'999'999 ticks are 999.9999 milliseconds: the rest is cut off, since rounding up would give
    // 1000, which FromCalendar refuses.
    EXPECT_EQ(save::ToCalendar(save::MakeDateTime(1969, 12, 31, 23, 59, 59, 9'999'999)).millisecond, 999);
}

TEST(CalendarTest, ReadingsOutOfRangeHaveNoValue) {
    const core::LocalDateTime bad[] = {
        {2026, 13, 1, 0, 0, 0, 0, 0},   {2026, 2, 29, 0, 0, 0, 0, 0}, {2026, 1, 1, 24, 0, 0, 0, 0},
        {2026, 1, 1, 0, 0, 0, 1000, 0}, {0, 1, 1, 0, 0, 0, 0, 0},     {2026, 1, 0, 0, 0, 0, 0, 0},
        {2026, 1, 1, -1, 0, 0, 0, 0},
    };
    for (const core::LocalDateTime& r : bad)
        EXPECT_FALSE(save::FromCalendar(r).has_value()) << r.year << "-" << r.month << "-" << r.day << " " << r.hour;
}

}  // namespace

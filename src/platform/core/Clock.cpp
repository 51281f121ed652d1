// Real and manual clocks, and calendar arithmetic on civil dates.
#include "platform/core/Clock.h"

#include <cmath>
#include <ctime>

namespace core {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // The 399 makes the truncating division round down: year -1 falls in era -1 with yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The 153 term gives the days before a month, with March as 0: for May, (153 * 2 + 2) / 5 =
    // 61, which is 31 + 30.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil, using the same March-based years and eras.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing. On an era's last day, 146096, this gives 145999 /
    // 365 = 399, where a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// Rounds down where plain division rounds toward zero: FloorDiv(-1, 86400) is -1, so the second
// before 1970 falls on the previous day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Splits a fractional Unix time into whole seconds and milliseconds, both rounded down.
void SplitSeconds(double unixSeconds, std::int64_t& whole, int& millis) {
    double floorSeconds = std::floor(unixSeconds);
    whole = static_cast<std::int64_t>(floorSeconds);
    millis = static_cast<int>(std::floor((unixSeconds - floorSeconds) * 1000.0));
    // For a tiny negative time the difference can round to a full 1.0, which would give 1000.
    if (millis > 999) millis = 999;
}

}  // namespace

LocalDateTime CalendarFromUnix(double unixSeconds, std::int64_t utcOffsetSeconds) {
    std::int64_t whole = 0;
    int millis = 0;
    SplitSeconds(unixSeconds, whole, millis);
    whole += utcOffsetSeconds;
    std::int64_t days = FloorDiv(whole, 86400);
    std::int64_t secondOfDay = whole - days * 86400;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    LocalDateTime out;
    out.year = static_cast<int>(year);
    out.month = static_cast<int>(month);
    out.day = static_cast<int>(day);
    out.hour = static_cast<int>(secondOfDay / 3600);
    out.minute = static_cast<int>(secondOfDay / 60 % 60);
    out.second = static_cast<int>(secondOfDay % 60);
    out.millisecond = millis;
    // 1970-01-01 was a Thursday.
    out.dayOfWeek = static_cast<int>(days + 4 - FloorDiv(days + 4, 7) * 7);
    return out;
}

// Ignores millisecond and dayOfWeek. The day is simply added, so 32 January counts as 1 February.
std::int64_t SecondsAsIfUtc(const LocalDateTime& when) {
    return DaysFromCivil(when.year, static_cast<unsigned>(when.month), static_cast<unsigned>(when.day)) * 86400 +
           when.hour * 3600 + when.minute * 60 + when.second;
}

// A rate of zero or less becomes 30, so Seconds() never divides by zero.
FrameTime::FrameTime(double start, int framesPerSecond)
    : start_(start), framesPerSecond_(framesPerSecond > 0 ? framesPerSecond : 30) {}

double FrameTime::Seconds() const {
    return start_ + extra_ + static_cast<double>(frames_) / static_cast<double>(framesPerSecond_);
}

void FrameTime::Set(double seconds) {
    // Clears both counters so the next reading is exactly the given value; the frame rate stays.
    start_ = seconds;
    extra_ = 0.0;
    frames_ = 0;
}

std::int64_t WallClock::UnixSeconds() const {
    // Floor, not a bare cast, which would turn -0.5 into 0 instead of -1.
    return static_cast<std::int64_t>(std::floor(UnixTime()));
}

SteadyRealtimeClock::SteadyRealtimeClock() : start_(std::chrono::steady_clock::now()) {}

double SteadyRealtimeClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

LocalDateTime SystemLocalTime(double unixSeconds) {
    std::int64_t whole = 0;
    int millis = 0;
    SplitSeconds(unixSeconds, whole, millis);
    auto t = static_cast<std::time_t>(whole);
    std::tm parts{};
    // When the system can't convert the time, the reading falls back to UTC.
    if (localtime_r(&t, &parts) == nullptr) return CalendarFromUnix(unixSeconds);
    LocalDateTime out;
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;  // a leap second reads as :59
    out.millisecond = millis;
    out.dayOfWeek = parts.tm_wday;
    return out;
}

double SystemWallClock::UnixTime() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemWallClock::Local() const {
    return SystemLocalTime(UnixTime());
}

LocalDateTime ManualWallClock::Local() const {
    // An offset of 0 is still a fixed offset and means UTC; only an unset one uses the system's
    // zone.
    if (utcOffset_) return CalendarFromUnix(UnixTime(), *utcOffset_);
    return SystemLocalTime(UnixTime());
}

}  // namespace core

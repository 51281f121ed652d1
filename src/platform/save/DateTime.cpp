// Formatting and strict parsing of saved date-times.
#include "platform/save/DateTime.h"

#include <cstdio>

namespace save {
namespace {

using namespace std::chrono;

bool Digits(std::string_view text, std::size_t at, std::size_t count, long long& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

}  // namespace

DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour, int minute, int second, std::int64_t ticks) {
    local_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return DateTime{duration_cast<Ticks>(date.time_since_epoch())} + hours{hour} + minutes{minute} + seconds{second} +
           Ticks{ticks};
}

std::optional<std::string> FormatDateTime(DateTime value) {
    auto day = floor<days>(value);
    year_month_day ymd{day};
    int y = static_cast<int>(ymd.year());
    if (!ymd.ok() || y < 1 || y > 9999) return std::nullopt;
    Ticks inDay = value - time_point_cast<Ticks>(day);
    long long t = inDay.count();
    constexpr long long kPerSecond = 10'000'000;
    long long secondsInDay = t / kPerSecond;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lld", y,
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), secondsInDay / 3600,
                  secondsInDay / 60 % 60, secondsInDay % 60, t % kPerSecond);
    return std::string(text);
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    // 0123456789012345678901234567
    // YYYY-MM-DDTHH:MM:SS.fffffff
    if (text.size() != 27 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.')
        return std::nullopt;
    long long y, mo, d, h, mi, s, f;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
        !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s) || !Digits(text, 20, 7, f))
        return std::nullopt;
    year_month_day ymd{year{static_cast<int>(y)}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return MakeDateTime(static_cast<int>(y), static_cast<unsigned>(mo), static_cast<unsigned>(d), static_cast<int>(h),
                        static_cast<int>(mi), static_cast<int>(s), f);
}

std::optional<DateTime> FromCalendar(const core::LocalDateTime& r) {
    if (r.year < 1 || r.year > 9999 || r.month < 1 || r.month > 12 || r.day < 1 || r.hour < 0 || r.hour > 23 ||
        r.minute < 0 || r.minute > 59 || r.second < 0 || r.second > 59 || r.millisecond < 0 || r.millisecond > 999)
        return std::nullopt;
    year_month_day ymd{year{r.year}, month{static_cast<unsigned>(r.month)}, day{static_cast<unsigned>(r.day)}};
    if (!ymd.ok()) return std::nullopt;
    return MakeDateTime(r.year, static_cast<unsigned>(r.month), static_cast<unsigned>(r.day), r.hour, r.minute,
                        r.second, static_cast<std::int64_t>(r.millisecond) * 10'000);
}

core::LocalDateTime ToCalendar(DateTime value) {
    auto dayStart = floor<days>(value);
    year_month_day ymd{dayStart};
    auto inDay = floor<milliseconds>(value - time_point_cast<Ticks>(dayStart)).count();
    core::LocalDateTime r;
    r.year = static_cast<int>(ymd.year());
    r.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    r.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    r.hour = static_cast<int>(inDay / 3'600'000);
    r.minute = static_cast<int>(inDay / 60'000 % 60);
    r.second = static_cast<int>(inDay / 1000 % 60);
    r.millisecond = static_cast<int>(inDay % 1000);
    r.dayOfWeek = static_cast<int>(weekday{dayStart}.c_encoding());
    return r;
}

}  // namespace save

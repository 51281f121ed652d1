// The saved date-time: a local wall-clock reading in 100 ns ticks.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace save {

// 100 ns, the resolution the game's timers are written in.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// Local clock, no zone attached: what the game stores is what the player's
// clock showed.
using DateTime = std::chrono::local_time<Ticks>;

[[nodiscard]] DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                    int second = 0, std::int64_t ticks = 0);

// Stored form: "YYYY-MM-DDTHH:MM:SS.fffffff", always 27 characters, years 0001
// to 9999, all seven tick digits. Sortable as text and exact to the tick.
[[nodiscard]] std::optional<std::string> FormatDateTime(DateTime value);     ///< nothing outside the year range
[[nodiscard]] std::optional<DateTime> ParseDateTime(std::string_view text);  ///< strict: the form above only

}  // namespace save

// The saved date-time: a local wall-clock reading in 100 ns ticks.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"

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

// The engine's calendar reading and back. A reading with a field out of range
// (month 13, February 30, hour 24, millisecond 1000, year outside 1..9999)
// has no DateTime. Ticks below a millisecond are dropped (toward the past);
// the day of the week is worked out, not taken from the reading.
[[nodiscard]] std::optional<DateTime> FromCalendar(const core::LocalDateTime& reading);
[[nodiscard]] core::LocalDateTime ToCalendar(DateTime value);

}  // namespace save

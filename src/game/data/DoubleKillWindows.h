// The kill-streak windows read from the streak table, with the table's problems named.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"

// Streak count -> the whole seconds within which the kill that reaches that count must come.
// Read once per match by the streak system and by the data lint, so both name the same
// problems. A bad table never stops the reading: an unreadable row is left out, a repeated
// count keeps its first row, and a missing count simply has no window.
struct DoubleKillWindows {
    // The counts whose windows the streak uses: a streak of 1 to 4 goes on through them.
    static constexpr int kFirstCount = 2;
    static constexpr int kLastCount = 5;

    std::map<int, int> windows;         ///< skillValue -> skillTime
    std::vector<std::string> problems;  ///< one line per data error, empty when sound

    [[nodiscard]] static DoubleKillWindows Read(const std::vector<DoubleKillConfig>& rows);
    // The window for reaching `count`, if the table gave one.
    [[nodiscard]] std::optional<int> For(int count) const;
};

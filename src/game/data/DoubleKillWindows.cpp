// Reading and checking the streak table.
#include "game/data/DoubleKillWindows.h"

#include "game/data/ConfigParse.h"
#include "platform/core/Log.h"

// Walks the rows in table order and turns what goes wrong into problem lines, so the caller still
// gets the windows that could be read. Rows "2"/"10" and then "2"/"8" give the window 2 -> 10 and
// one line for the second row.
DoubleKillWindows DoubleKillWindows::Read(const std::vector<DoubleKillConfig>& rows) {
    DoubleKillWindows out;
    std::map<int, std::size_t> firstRow;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto count = configparse::ParseInt(rows[r].skillValue);
        const auto seconds = configparse::ParseInt(rows[r].skillTime);
        if (!count) {
            out.problems.push_back(core::Str("_DoubleKillConfig row ", r + 1, " skillValue: \"", rows[r].skillValue,
                                             "\" is not a whole number; the row is left out"));
            continue;
        }
        if (!seconds) {
            out.problems.push_back(core::Str("_DoubleKillConfig row ", r + 1, " skillTime: \"", rows[r].skillTime,
                                             "\" is not a whole number of seconds; the row is left out"));
            continue;
        }
        // emplace leaves an existing entry alone, so at points to the first row with this count
        // either way. A row left out above has not claimed its count.
        const auto [at, fresh] = firstRow.emplace(*count, r);
        if (!fresh) {
            out.problems.push_back(core::Str("_DoubleKillConfig row ", r + 1, " skillValue: ", *count,
                                             " twice (first in row ", at->second + 1, ", which counts)"));
            continue;
        }
        out.windows.emplace(*count, *seconds);
    }
    // A count outside this range keeps its window and gets no line here.
    for (int count = kFirstCount; count <= kLastCount; ++count) {
        if (!out.windows.contains(count))
            out.problems.push_back(core::Str("_DoubleKillConfig: no row for streak count ", count, ", so a streak of ",
                                             count - 1, " never goes on"));
    }
    return out;
}

std::optional<int> DoubleKillWindows::For(int count) const {
    const auto it = windows.find(count);
    if (it == windows.end()) return std::nullopt;
    return it->second;
}

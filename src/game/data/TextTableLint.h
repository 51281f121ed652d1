// The text table's translation rules: every language cell carries what the
// screens fill in (placeholders, markers, colour tags, numbers of the English
// cell) and no language is left in English except for a few names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConfigRecords.h"

class TextTableLint {
public:
    // A text that may stay the same as the English cell: a proper name or a
    // brand. Ids from..to inclusive; an empty column list means every language.
    struct SameAsEnglish {
        int from;
        int to;
        std::vector<std::string_view> columns;
    };
    [[nodiscard]] static const std::vector<SameAsEnglish>& AllowList();

    // One line per broken rule, "_TextConfig <id> <column>: ...".
    [[nodiscard]] static std::vector<std::string> Check(const std::vector<TextConfig>& rows,
                                                        const std::vector<SameAsEnglish>& allowed = AllowList());

    // What a text must keep in every language, in order of appearance:
    // "{n}" placeholders, "XXX" and lone "X" markers, colour tags, digit runs.
    [[nodiscard]] static std::vector<std::string> Marks(std::string_view text);
};

/*
 * Checks the lint of the translated text table by building rows that pass, damaging one cell and
 * reading the report. Row() fills the language columns from one English text, the damage step
 * changes a single language, and Joined() turns the reported lines into one string. An empty
 * string therefore means that no problem was found. The last test adds an allow list, which lets
 * chosen rows and languages keep the English text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/data/TextTableLint.h"

namespace {

// A row whose every language is "<Column> <text>", so nothing equals English.
TextConfig Row(const std::string& id, const std::string& english) {
    TextConfig row;
    row.ID = id;
    for (const auto& column : ConfigSchema<TextConfig>::Columns()) {
        // The member is held in a variant and std::get throws if it is not a string member, so a
        // column of another type would stop the test here. The ID was set above and must not be
        // overwritten.
        std::string& cell = row.*std::get<std::string TextConfig::*>(column.member);
        if (column.name == "ID") continue;
        // Prefixing the column name keeps placeholders, tags, markers and numbers intact while
        // making the text differ: "Shop" becomes "Thai Shop". Permanecer stays empty, and the
        // passing rows show that this is not reported.
        cell = column.name == "Permanecer" ? ""
               : column.name == "English"  ? english
                                           : std::string(column.name) + " " + english;
    }
    return row;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    // Ends each line with a newline, so an exact comparison also fixes how many lines were
    // reported.
    for (const auto& line : lines) all += line + "\n";
    return all;
}

}  // namespace

TEST(TextTableLint, TranslatedRowsPass) {
    // Together the rows hold each kind of token the lint compares: the XXX and X markers, numbered
    // placeholders, a plain number and a colour tag.
    const std::vector<TextConfig> rows{Row("61", "You were destroyed byXXX"), Row("150", "Day X"),
                                       Row("244", "{0}Upgrading tanks{1}, visit the {2}garage{3}!"),
                                       Row("313", "Watch a video: +50% attack"),
                                       Row("128", "You beat <color=#ffcc00>{0}</color> of players")};
    EXPECT_EQ(Joined(TextTableLint::Check(rows)), "");
}

TEST(TextTableLint, CatchesWhatTheScreensWouldShowWrong) {
    struct Case {
        const char* name;
        const char* english;
        // Changes one language of an otherwise passing row, so whatever is reported comes from
        // that cell.
        std::function<void(TextConfig&)> damage;
        const char* expected;  // part of the report; empty: no problem
    };
    // The rules differ by token. An extra placeholder or X marker in a translation is reported, an
    // extra number is not. X counts as a marker beside Japanese or Korean characters, but not as a
    // letter of a Latin word such as "Xếp".
    const Case cases[] = {
        {"left in English", "Shop", [](TextConfig& t) { t.Thai = t.English; }, "100 Thai: still the English text"},
        {"Traditional left in English", "Shop", [](TextConfig& t) { t.CNTrad = "Shop"; }, "100 CNTrad: still"},
        {"same as English without words", "{0}%", [](TextConfig& t) { t.German = "{0}%"; }, ""},
        {"placeholder lost", "Level {0}", [](TextConfig& t) { t.Korean = "Korean level"; },
         "100 Korean: lacks \"{0}\""},
        {"placeholder renumbered", "{0} of {1}", [](TextConfig& t) { t.Arabic = "{0} / {2}"; },
         "100 Arabic: lacks \"{1}\""},
        {"placeholder added", "Level {0}", [](TextConfig& t) { t.Danish = "Niveau {0} {1}"; },
         "100 Danish: has \"{1}\", which the English text has not"},
        {"marker lost", "Destroyed byXXX", [](TextConfig& t) { t.Russian = "Уничтожен"; },
         "100 Russian: lacks \"XXX\""},
        {"day marker lost", "Day X", [](TextConfig& t) { t.Swedish = "Dag"; }, "100 Swedish: lacks \"X\""},
        {"day marker next to CJK", "Day X", [](TextConfig& t) { t.Japanese = "X日目"; }, ""},
        {"letter X in a word is no marker", "Ranking", [](TextConfig& t) { t.Vietnamese = "Xếp hạng"; }, ""},
        {"accented X word is no marker", "MAX", [](TextConfig& t) { t.Portuguese = "MÁX"; }, ""},
        {"X marker added", "Day", [](TextConfig& t) { t.Korean = "X일"; }, "100 Korean: has \"X\""},
        {"colour tag lost", "Beat <color=#ff0000>{0}</color>", [](TextConfig& t) { t.Turkish = "{0} yendin"; },
         "100 Turkish: lacks \"</color>\", \"<color=#ff0000>\""},
        {"colour changed", "Beat <color=#ff0000>{0}</color>",
         [](TextConfig& t) { t.Portuguese = "<color=#00ff00>{0}</color>"; }, "lacks \"<color=#ff0000>\""},
        {"number lost", "+50% attack", [](TextConfig& t) { t.Vietnamese = "tấn công"; },
         "100 Vietnamese: lacks \"50\""},
        {"number changed", "Wave 3", [](TextConfig& t) { t.German = "Welle 2"; }, "lacks \"3\""},
        {"number only in the translation", "Destroy Scout tanks", [](TextConfig& t) { t.CNSimple = "击毁1号坦克"; },
         ""},
    };
    for (const Case& c : cases) {
        TextConfig row = Row("100", c.english);
        c.damage(row);
        const std::string report = Joined(TextTableLint::Check({row}));
        // An empty expectation needs its own branch: searching for "" succeeds in any report, so
        // such a case would pass whatever the lint said.
        if (*c.expected)
            EXPECT_NE(report.find(c.expected), std::string::npos) << c.name << ":\n" << report;
        else
            EXPECT_EQ(report, "") << c.name;
    }
}

TEST(TextTableLint, AllowListKeepsNamesInEnglish) {
    // An entry is a first id, a last id and the languages it covers. Both ends belong to the
    // range, as 176 to 176 shows, and an empty language list covers them all, so 505 may stay
    // English in German and Thai.
    const std::vector<TextTableLint::SameAsEnglish> allowed{{500, 510, {}}, {176, 176, {"Turkish"}}};
    std::vector<TextConfig> rows{Row("505", "Titan"), Row("176", "Tank")};
    rows[0].German = rows[0].English;
    rows[0].Thai = rows[0].English;
    rows[1].Turkish = rows[1].English;
    EXPECT_EQ(Joined(TextTableLint::Check(rows, allowed)), "");

    rows[1].Danish = rows[1].English;  // the Turkish entry covers Turkish only
    // Comparing the whole report shows that Danish is the one new line and that the allowed cells
    // are still accepted.
    EXPECT_EQ(Joined(TextTableLint::Check(rows, allowed)), "_TextConfig 176 Danish: still the English text \"Tank\"\n");
}

/*
 * Compares each translated cell with the English cell of its row and returns the differences as
 * text lines. Check gathers the marks of both cells through Marks and sorts them, so languages may
 * order their marks differently while repeated marks still count. A cell identical to the English
 * one is reported too, unless the allow list covers its row and column.
 */
#include "game/data/TextTableLint.h"

#include <algorithm>
#include <cstdint>

#include "game/data/ConfigParse.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace {

// Unlike std::isalpha, this does not depend on the locale and accepts a negative char, which a
// byte of a multi-byte UTF-8 character can be.
bool AsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// A letter of an alphabet that writes words with X in them: Latin (with the
// accented letters of Vietnamese, Turkish, French...), Greek, Cyrillic.
bool WordLetter(uint32_t cp) {
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented Latin
    // letters. Chinese characters lie outside these ranges, so an X beside one still stands alone.
    return (cp < 0x80 && AsciiLetter(static_cast<char>(cp))) ||
           (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x370 && cp <= 0x52F) ||
           (cp >= 0x1E00 && cp <= 0x1EFF);
}

bool LetterBefore(std::string_view text, std::size_t at) {
    if (at == 0) return false;
    // Steps back over UTF-8 continuation bytes to the lead byte. In "MÁX" the X is at 3, so start
    // goes from 2 to 1, where Á begins.
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return WordLetter(core::utf8::DecodeAt(text, start).codepoint);
}

bool LetterAt(std::string_view text, std::size_t at) {
    return at < text.size() && WordLetter(core::utf8::DecodeAt(text, at).codepoint);
}

// Any byte of a non-ASCII character counts as a letter. A cell such as "100%" has none and may
// equal the English text in every language.
bool HasLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return AsciiLetter(c) || (c & 0x80); });
}

std::string Listed(const std::vector<std::string>& marks) {
    std::string out;
    for (const auto& m : marks) out += (out.empty() ? "\"" : ", \"") + m + "\"";
    return out.empty() ? "none" : out;
}

}  // namespace

const std::vector<TextTableLint::SameAsEnglish>& TextTableLint::AllowList() {
    static const std::vector<SameAsEnglish> list{
        {511, 577, {}},           // tank names
        {609, 609, {}},           // the game's title
        {176, 176, {"Turkish"}},  // "Tank" is the Turkish word too
    };
    return list;
}

std::vector<std::string> TextTableLint::Marks(std::string_view text) {
    std::vector<std::string> marks;
    // Walking by bytes works because no byte of a multi-byte UTF-8 character equals an ASCII one.
    // A branch that takes a mark moves i past it; otherwise i advances by one.
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '{') {
            std::size_t end = i + 1;
            while (end < text.size() && Digit(text[end])) ++end;
            // At least one digit is required: "{0}" is a mark, "{}" is not. An unclosed "{12" is
            // passed over and its digits are then collected as "12".
            if (end > i + 1 && end < text.size() && text[end] == '}') {
                marks.emplace_back(text.substr(i, end + 1 - i));
                i = end + 1;
                continue;
            }
        } else if (text.substr(i, 7) == "<color=" || text.substr(i, 8) == "</color>") {
            const std::size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                // The whole tag is the mark, so another colour value is a different mark, and
                // digits inside the tag are not collected as numbers.
                marks.emplace_back(text.substr(i, end + 1 - i));
                i = end + 1;
                continue;
            }
        } else if (c == 'X') {
            // "XXX" is one marker wherever it stands; a single X counts only
            // apart from the letters of a word ("Day X", "第X天", not "Xếp" or "MÁX").
            if (text.substr(i, 3) == "XXX") {
                marks.emplace_back("XXX");
                i += 3;
                continue;
            }
            // In "XXXX" the first three make one marker, and the fourth has a letter before it, so
            // it is not counted.
            if (!LetterBefore(text, i) && !LetterAt(text, i + 1)) marks.emplace_back("X");
        } else if (Digit(c)) {
            std::size_t end = i;
            while (end < text.size() && Digit(text[end])) ++end;
            // Separators split a number: "1.5" and "1,5" both give "1" and "5", so a language may
            // use its own decimal sign.
            marks.emplace_back(text.substr(i, end - i));
            i = end;
            continue;
        }
        ++i;
    }
    return marks;
}

std::vector<std::string> TextTableLint::Check(const std::vector<TextConfig>& rows,
                                              const std::vector<SameAsEnglish>& allowed) {
    std::vector<std::string> problems;
    auto mayMatch = [&](const std::string& id, std::string_view column) {
        const auto n = configparse::ParseInt(id);
        // A row whose ID is not a number cannot be on the allow list.
        if (!n) return false;
        return std::any_of(allowed.begin(), allowed.end(), [&](const SameAsEnglish& a) {
            return *n >= a.from && *n <= a.to &&
                   (a.columns.empty() || std::find(a.columns.begin(), a.columns.end(), column) != a.columns.end());
        });
    };
    for (const TextConfig& row : rows) {
        const std::vector<std::string> wanted = [&] {
            auto marks = Marks(row.English);
            std::sort(marks.begin(), marks.end());
            return marks;
        }();
        for (const auto& column : ConfigSchema<TextConfig>::Columns()) {
            if (column.name == "ID" || column.name == "English" || column.name == "Permanecer") continue;
            // Each column not skipped above must be a std::string member of TextConfig, as it is
            // fetched by that type.
            const std::string& cell = row.*std::get<std::string TextConfig::*>(column.member);
            if (cell.empty()) continue;  // reported by the table's own rules
            if (cell == row.English && HasLetter(cell) && !mayMatch(row.ID, column.name))
                problems.push_back(
                    core::Str("_TextConfig ", row.ID, " ", column.name, ": still the English text \"", cell, "\""));
            std::vector<std::string> marks = Marks(cell);
            // Chinese writes some counts in words; only what English carries must be there.
            std::sort(marks.begin(), marks.end());
            std::vector<std::string> lacking, extra;
            // set_difference needs both lists sorted and counts repeats: "{0}" twice in English
            // and once in the cell leaves one "{0}" lacking.
            std::set_difference(wanted.begin(), wanted.end(), marks.begin(), marks.end(), std::back_inserter(lacking));
            std::set_difference(marks.begin(), marks.end(), wanted.begin(), wanted.end(), std::back_inserter(extra));
            // Extra digits are let through: English "one day" against "1天" leaves "1", dropped
            // here. Extra placeholders, tags and X markers stay. front() is valid because a mark
            // has at least one character.
            std::erase_if(extra, [](const std::string& m) { return Digit(m.front()); });
            if (!lacking.empty())
                problems.push_back(core::Str("_TextConfig ", row.ID, " ", column.name, ": lacks ", Listed(lacking),
                                             " of the English text"));
            if (!extra.empty())
                problems.push_back(core::Str("_TextConfig ", row.ID, " ", column.name, ": has ", Listed(extra),
                                             ", which the English text has not"));
        }
    }
    return problems;
}

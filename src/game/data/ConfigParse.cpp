/*
 * Turns the text of a table cell into an int, a float or a bool, and an integer back into text.
 * The parsers trim blanks first, and the two for numbers then drop a leading plus. A value counts
 * only if the whole remaining text was used, so "12abc" gives nothing rather than 12.
 */
#include "game/data/ConfigParse.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace configparse {
namespace {

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars refuses a leading '+', which the tables may carry.
std::string_view StripPlus(std::string_view text) {
    // The second character is checked so that "+-5" stays whole and is refused instead of reading
    // as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    text = StripPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    text = StripPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars accepts "inf" and "nan", so finiteness needs its own test.
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    auto equalsIgnoreCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            // tolower is undefined for negative values, which a plain char above 127 may be. The
            // word passed in must be lower case.
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoreCase("true")) return true;
    if (equalsIgnoreCase("false")) return false;
    return std::nullopt;
}

std::string FormatInt(long long value) {
    // The longest long long takes 20 characters with its sign, so 24 cannot run short.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

}  // namespace configparse

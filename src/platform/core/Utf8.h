// The one UTF-8 decoder: strict, shared by drawing, saving, typing and names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// One decoded character. Strict: overlong forms, surrogates, values past
// U+10FFFF and cut-off sequences are not valid. A bad sequence reads as
// U+FFFD and takes its longest prefix that could have begun a valid one (at
// least one byte), so "\xE6\x9D" followed by "x" is one mark, then "x".
struct Sequence {
    char32_t codepoint = kReplacement;
    std::size_t length = 1;  ///< bytes taken, at least 1
    bool valid = false;
};

// The sequence starting at text[at]; `at` must be inside the text.
[[nodiscard]] Sequence DecodeAt(std::string_view text, std::size_t at);

[[nodiscard]] bool IsValid(std::string_view text);
// Characters, a bad sequence counting as one.
[[nodiscard]] std::size_t Count(std::string_view text);
// Where the last character (or bad sequence) starts; 0 for the empty text.
[[nodiscard]] std::size_t LastStart(std::string_view text);
// Removes the last character, or the last bad sequence, as DecodeAt reads them.
void PopBack(std::string& text);

// Appends the encoding of `codepoint`; a value that is no character appends U+FFFD.
void Append(std::string& out, char32_t codepoint);
// The characters of the text, bad sequences as U+FFFD.
[[nodiscard]] std::u32string Decode(std::string_view text);
// The text with every bad sequence replaced by U+FFFD.
[[nodiscard]] std::string Repaired(std::string_view text);

}  // namespace core::utf8

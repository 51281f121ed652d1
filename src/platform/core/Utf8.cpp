// Strict UTF-8 decoding, with bad sequences read the way the Unicode standard recommends.
#include "platform/core/Utf8.h"

namespace core::utf8 {
namespace {

constexpr bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

Sequence DecodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t length = 0;
    char32_t cp = 0;
    // The second byte's range rules out overlong forms, surrogates and values
    // past U+10FFFF before any later byte is read.
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, cp = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size()) return {kReplacement, k, false};
        const unsigned char b = byte(k);
        if (k == 1 ? (b < low || b > high) : !IsContinuation(b)) return {kReplacement, k, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, length, true};
}

bool IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = DecodeAt(text, i);
        if (!s.valid) return false;
        i += s.length;
    }
    return true;
}

std::size_t Count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) i += DecodeAt(text, i).length;
    return n;
}

std::size_t LastStart(std::string_view text) {
    if (text.empty()) return 0;
    // A bad sequence never spans a byte that is not a continuation, so the
    // last character starts at the last such byte, unless the sequence read
    // from there ends early and leaves stray continuation bytes behind.
    const std::size_t last = text.size() - 1;
    std::size_t start = last;
    while (start > 0 && last - start < 3 && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
    if (IsContinuation(static_cast<unsigned char>(text[start]))) return last;
    return start + DecodeAt(text, start).length == text.size() ? start : last;
}

void PopBack(std::string& text) {
    text.resize(LastStart(text));
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = DecodeAt(text, i);
        out += s.codepoint;
        i += s.length;
    }
    return out;
}

std::string Repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = DecodeAt(text, i);
        if (s.valid)
            out.append(text.substr(i, s.length));
        else
            Append(out, kReplacement);
        i += s.length;
    }
    return out;
}

}  // namespace core::utf8

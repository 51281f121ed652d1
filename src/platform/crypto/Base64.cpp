// Base64 coding; own code, as the EVP block coder is lax about padding.
#include "platform/crypto/Base64.h"

#include <array>

#include "platform/core/Log.h"

namespace crypto {
namespace {

// Turns bytes into Base64 text and back. Both directions rest on this alphabet: encoding indexes
// it directly, and decoding uses a reverse table computed from it at compile time. The decoder
// collects four symbols at a time, keeping its place across skipped white space, and stops at the
// first fault with a Failure in place of the bytes read so far.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeReverse() {
    std::array<int, 256> table{};
    // Zero is the value of 'A', so characters outside the alphabet need a different mark.
    for (int& v : table) v = -1;
    // Stopping at 64 leaves out the array's closing NUL, which therefore stays invalid.
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> kReverse = MakeReverse();

bool IsSkippable(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte of 0x80 or more would otherwise spread its
        // sign over the higher bits. "Man" gives 0x4D616E, which splits into 19, 22, 5, 46 and so
        // "TWFu".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kAlphabet[v >> 18 & 63]);
        out.push_back(kAlphabet[v >> 12 & 63]);
        out.push_back(kAlphabet[v >> 6 & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    std::size_t rest = bytes.size() - i;
    // One or two bytes remain, filled up with zero bits: "M" becomes "TQ==" and "Ma" becomes
    // "TWE=".
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[v >> 18 & 63]);
        out.push_back(kAlphabet[v >> 12 & 63]);
        out.push_back(rest == 2 ? kAlphabet[v >> 6 & 63] : '=');
        out.push_back('=');
    }
    return out;
}

Result Base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned quad[4];
    int filled = 0;
    int padding = 0;
    bool finished = false;  // a padded group has been read: only skippables may follow
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        char c = text[pos];
        if (IsSkippable(c)) continue;
        if (finished) return Result::Failure(core::Str("base64: data after padding at position ", pos));
        if (c == '=') {
            // One symbol carries six bits, less than a byte, so padding cannot start before the
            // third place.
            if (filled < 2) return Result::Failure(core::Str("base64: misplaced '=' at position ", pos));
            ++padding;
            quad[filled++] = 0;
        } else {
            int v = kReverse[static_cast<unsigned char>(c)];
            if (v < 0) return Result::Failure(core::Str("base64: invalid character at position ", pos));
            // Catches data after '=' within the same group, as in "TQ=A"; finished covers the
            // groups after it.
            if (padding > 0) return Result::Failure(core::Str("base64: data after padding at position ", pos));
            quad[filled++] = static_cast<unsigned>(v);
        }
        if (filled < 4) continue;
        // For "TR==" this is 0x4D1000. With two paddings the low 16 bits are 0x1000, not zero, so
        // the text is refused, while "TQ==" gives 0x4D0000 and passes.
        unsigned v = quad[0] << 18 | quad[1] << 12 | quad[2] << 6 | quad[3];
        // The bits that padding leaves unused must be zero: otherwise two
        // texts would decode to the same bytes.
        if ((padding == 1 && (v & 0xff)) || (padding == 2 && (v & 0xffff)))
            return Result::Failure(core::Str("base64: non-zero unused bits before position ", pos));
        out.push_back(static_cast<char>(v >> 16 & 0xff));
        if (padding < 2) out.push_back(static_cast<char>(v >> 8 & 0xff));
        if (padding < 1) out.push_back(static_cast<char>(v & 0xff));
        filled = 0;
        // padding needs no reset: once it is above zero, nothing but white space is accepted.
        finished = padding > 0;
    }
    // Counts symbols without the skipped characters. Empty text ends with filled at 0 and decodes
    // to no bytes.
    if (filled != 0) return Result::Failure("base64: length is not a multiple of four");
    return Result::Success(std::move(out));
}

}  // namespace crypto

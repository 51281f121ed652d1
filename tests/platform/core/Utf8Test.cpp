// The strict UTF-8 decoder: what is valid, how bad bytes read, and walking back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Utf8.h"

namespace {

namespace utf8 = core::utf8;

struct Case {
    std::string text;
    std::u32string decoded;  ///< U+FFFD for each bad sequence
    bool valid;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"", U"", true},
        {"Tank", U"Tank", true},
        {"坦克", U"坦克", true},
        {"دبابة 25", U"دبابة 25", true},
        {"\xF0\x9F\x98\x80", U"\U0001F600", true},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
        {"\xEF\xBF\xBD", U"\uFFFD", true},  // a real replacement mark is valid text
        // Bad: stray and lone bytes, one mark each.
        {"a\xFF"
         "b",
         U"a\uFFFDb", false},
        {"\x80\x80", U"\uFFFD\uFFFD", false},
        {"\xC0\xAF", U"\uFFFD\uFFFD", false},                      // overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", false},            // overlong, caught at the second byte
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // past U+10FFFF
        {"\xF5\x80", U"\uFFFD\uFFFD", false},
        // A cut-off sequence is one mark, and what follows it reads normally.
        {"\xE6\x9D"
         "x",
         U"\uFFFDx", false},
        {"ab\xE5\x9D", U"ab\uFFFD", false},
        {"\xF0\x9F\x98", U"\uFFFD", false},
        {"\xE5\x9D\xA6\x80", U"坦\uFFFD", false},
    };
    return cases;
}

TEST(Utf8Test, DecodesStrictlyAndReadsBadSequencesAsOneMarkEach) {
    for (const Case& c : Cases()) {
        EXPECT_EQ(utf8::Decode(c.text), c.decoded) << c.text;
        EXPECT_EQ(utf8::IsValid(c.text), c.valid) << c.text;
        EXPECT_EQ(utf8::Count(c.text), c.decoded.size()) << c.text;
        std::string repaired = utf8::Repaired(c.text);
        EXPECT_TRUE(utf8::IsValid(repaired)) << c.text;
        EXPECT_EQ(utf8::Decode(repaired), c.decoded) << c.text;
    }
}

TEST(Utf8Test, PopBackTakesOffWhatReadingForwardCallsTheLastCharacter) {
    for (const Case& c : Cases()) {
        // The starts of every character, read forwards.
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < c.text.size(); i += utf8::DecodeAt(c.text, i).length) starts.push_back(i);
        std::string text = c.text;
        while (!starts.empty()) {
            EXPECT_EQ(utf8::LastStart(text), starts.back()) << c.text;
            utf8::PopBack(text);
            EXPECT_EQ(text, c.text.substr(0, starts.back())) << c.text;
            starts.pop_back();
        }
        EXPECT_TRUE(text.empty());
        utf8::PopBack(text);  // nothing left to take
        EXPECT_TRUE(text.empty());
    }
}

TEST(Utf8Test, EncodesEveryLengthAndRefusesWhatIsNoCharacter) {
    const char32_t ok[] = {U'A', U'\u00E9', U'\u5766', U'\U0001F600', U'\U0010FFFF'};
    for (char32_t cp : ok) {
        std::string s;
        utf8::Append(s, cp);
        utf8::Sequence back = utf8::DecodeAt(s, 0);
        EXPECT_TRUE(back.valid);
        EXPECT_EQ(back.codepoint, cp);
        EXPECT_EQ(back.length, s.size());
    }
    for (char32_t bad : {char32_t{0xD800}, char32_t{0x110000}}) {
        std::string s;
        utf8::Append(s, bad);
        EXPECT_EQ(s, "\xEF\xBF\xBD");
    }
}

}  // namespace

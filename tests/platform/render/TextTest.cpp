// Text runs: scripts from Unicode data, reading order from FriBidi, and what gets drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/Text.h"

namespace {

using render::Script;

struct Shown {
    Script script;
    bool rightToLeft;
    std::string text;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& r) {
    return os << "{" << static_cast<int>(r.script) << (r.rightToLeft ? " rtl " : " ltr ") << r.text << "}";
}

std::vector<Shown> RunsOf(std::string_view text) {
    std::vector<Shown> out;
    for (const render::TextRun& r : render::SplitRuns(text)) out.push_back({r.script, r.rightToLeft, r.text});
    return out;
}

TEST(TextRunsTest, SplitsByScriptAndDirectionInDrawingOrder) {
    struct Case {
        std::string text;
        std::vector<Shown> runs;  ///< left to right on the screen
    };
    const Case cases[] = {
        {"Hello, world", {{Script::Latin, false, "Hello, world"}}},
        {"123 ", {{Script::Latin, false, "123 "}}},
        {"坦克 Tank", {{Script::Han, false, "坦克 "}, {Script::Latin, false, "Tank"}}},
        {" 99 ไป", {{Script::Thai, false, " 99 ไป"}}},
        {"전투戦車です", {{Script::Han, false, "전투戦車です"}}},
        {"a\xff"
         "b",
         {{Script::Latin, false, "a\uFFFDb"}}},
        // A line that starts in English reads left to right; the Arabic word in it right to left.
        {"Go يلا now", {{Script::Latin, false, "Go "}, {Script::Arabic, true, "يلا"}, {Script::Latin, false, " now"}}},
        {"Tank · دبابة · Go",
         {{Script::Latin, false, "Tank · "}, {Script::Arabic, true, "دبابة"}, {Script::Latin, false, " · Go"}}},
        // A line that starts in Arabic reads right to left: the English comes first from the left.
        {"يلا Go", {{Script::Latin, false, "Go"}, {Script::Arabic, true, "يلا "}}},
        {"دبابة · Tank", {{Script::Latin, false, "Tank"}, {Script::Arabic, true, "دبابة · "}}},
        {"مرحبا بكم في Tank Arena 2",
         {{Script::Latin, false, "Tank Arena 2"}, {Script::Arabic, true, "مرحبا بكم في "}}},
        // Numbers inside Arabic keep their own left-to-right order.
        {"عدد 25 دبابة",
         {{Script::Arabic, true, " دبابة"}, {Script::Latin, false, "25"}, {Script::Arabic, true, "عدد "}}},
        // Vowel marks stay with their letters.
        {"دَبّابة", {{Script::Arabic, true, "دَبّابة"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(RunsOf(c.text), c.runs) << c.text;
    EXPECT_TRUE(render::SplitRuns("").empty());
}

TEST(TextRunsTest, ScriptsComeFromUnicodeData) {
    struct Case {
        char32_t codepoint;
        std::optional<Script> script;
    };
    const Case cases[] = {
        {U'A', Script::Latin},
        {U'\u0416', Script::Latin},  // Cyrillic
        {U'\u5766', Script::Han},
        {U'\u3042', Script::Han},      // Hiragana
        {U'\uD0F1', Script::Han},      // Hangul
        {U'\U0001B001', Script::Han},  // archaic Hiragana
        {U'\u0E01', Script::Thai},
        {U'\u0628', Script::Arabic},
        {U'\u0870', Script::Arabic},      // Arabic Extended-B
        {U'\U0001EE00', Script::Arabic},  // Arabic mathematical letters
        {U' ', std::nullopt},
        {U'5', std::nullopt},
        {U'\u3001', std::nullopt},  // ideographic comma
        {U'\u064E', std::nullopt},  // a vowel mark takes its letter's script
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::ScriptOf(c.codepoint), c.script) << std::hex << static_cast<uint32_t>(c.codepoint);
}

// Ink per column of an image, left to right.
std::vector<int> ColumnInk(const render::Image& image) {
    SDL_Surface* s = image.surface();
    std::vector<int> ink(s->w, 0);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 pixel = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
            ink[x] += a;
        }
    SDL_UnlockSurface(s);
    return ink;
}

TEST(TextRunsTest, AnArabicLineDrawsItsEnglishWordOnTheLeft) {
    auto& fonts = render::Fonts::Instance();
    auto line = fonts.Rasterize("مرحبا Tank", 32);
    auto arabic = fonts.Rasterize("مرحبا ", 32);
    auto english = fonts.Rasterize("Tank", 32);
    ASSERT_TRUE(line && arabic && english);
    std::vector<int> all = ColumnInk(*line), left = ColumnInk(*english), right = ColumnInk(*arabic);
    ASSERT_EQ(all.size(), left.size() + right.size());
    EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + static_cast<long>(left.size())), left);
    EXPECT_EQ(std::vector<int>(all.begin() + static_cast<long>(left.size()), all.end()), right);
}

}  // namespace

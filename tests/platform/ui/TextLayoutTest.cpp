// Rich-text colour tags, escaping, wrapping, and layout-group positions.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace {

using core::Color;
using core::Vector2;
using ui::RichRun;

// Checks how rich text becomes coloured runs, how those runs break into lines, and where layout
// groups place their children. The first two groups of tests call the parser and the escaper
// directly and need no engine. The rest run on the live engine and canvas of the shared UI
// fixture. Text tests derive their box widths from MeasureText or a measured line height, so the
// expected breaks do not depend on one font's exact metrics. Layout tests set up a group and its
// children, force a rebuild, and then compare corners measured from the group's top left.
struct RichCase {
    const char* name;
    const char* text;
    std::vector<RichRun> expected;
};

const Color kBase = Color::White();
const Color kRed = Color::Red();
// Alpha 80 in the tags is hexadecimal for 128, hence 128 / 255 here.
const Color kHalfGreen = Color(0, 1, 0, 128 / 255.0f);

// Neighbouring text of one colour is expected as a single run: the dropped bold and size tags
// leave "big s", not three pieces.
const RichCase kRichCases[] = {
    {"plain", "hello", {{"hello", kBase}}},
    {"one colour", "a<color=#FF0000>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
    {"with alpha", "<color=#00FF0080>g</color>", {{"g", kHalfGreen}}},
    {"named", "<color=red>r</color>", {{"r", kRed}}},
    {"nested", "<color=#FF0000>a<color=#00FF0080>b</color>c</color>", {{"a", kRed}, {"b", kHalfGreen}, {"c", kRed}}},
    {"never closed stays text", "<color=#FF0000>x", {{"<color=#FF0000>x", kBase}}},
    {"stray close stays text", "x</color>", {{"x</color>", kBase}}},
    {"bad colour stays text", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
    {"short hex is no colour", "<color=#F00>x</color>", {{"<color=#F00>x</color>", kBase}}},
    {"bold and size dropped", "<b>big</b> <size=30>s</size>", {{"big s", kBase}}},
    {"unknown tag kept", "a<blink>b", {{"a<blink>b", kBase}}},
    {"lone angle", "1 < 2", {{"1 < 2", kBase}}},
    {"noparse", "<noparse><color=#FF0000></noparse>", {{"<color=#FF0000>", kBase}}},
};

class RichTextTest : public testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SplitsIntoColouredRuns) {
    const RichCase& c = GetParam();
    // Comparing whole vectors also catches a surplus empty run or a wrong order, not just wrong
    // text.
    EXPECT_EQ(ui::ParseRichText(c.text, kBase), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RichTextTest, testing::ValuesIn(kRichCases));

TEST(EscapeRichText, AHostileNameReadsLiterallyInsideColouredText) {
    const char* names[] = {"<color=#FF0000>evil</color>", "</color>", "<noparse>", "</noparse><b>", "a<b", "普通名字"};
    for (const char* name : names) {
        // The escaped name sits inside a real colour tag, so a name that managed to close that tag
        // or open a noparse section would change the number of runs or their colours.
        std::string rich = "<color=#00FF00FF>" + ui::EscapeRichText(name) + "</color> wins";
        std::vector<RichRun> runs = ui::ParseRichText(rich, kBase);
        // Stops here on a wrong count, because the checks below index both runs.
        ASSERT_EQ(runs.size(), 2u) << name;
        EXPECT_EQ(runs[0].text, name);
        EXPECT_EQ(runs[0].color, Color::Green());
        EXPECT_EQ(runs[1].text, " wins");
    }
}

class TextTest : public ui_test::UiTest {};

TEST_F(TextTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    ui::RectTransform* r = Rect("Label", {640, 360}, {10000, 100});
    auto* t = Add<ui::Text>(r);
    t->fontSize = 20;
    t->text = "alpha beta gamma";
    float full = t->preferredWidth();
    // The widths below come from the font, so without one the expected breaks would mean nothing.
    ASSERT_GT(full, 0) << "no font could draw the text";
    float twoWords = ui::MeasureText("alpha beta", 20);
    // One unit of slack lets "alpha beta" fit while "gamma" does not. The space at the break
    // belongs to neither line.
    auto lines = t->LayoutLines(twoWords + 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].text, "alpha beta");
    EXPECT_EQ(lines[1].runs[0].text, "gamma");

    t->text = "坦克大战";
    // There is no space to break at, so two characters' width must split the four characters into
    // two and two.
    float one = ui::MeasureText("坦克", 20);
    lines = t->LayoutLines(one + 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].text, "坦克");
    EXPECT_EQ(lines[1].runs[0].text, "大战");

    // Korean breaks between words, not inside one.
    t->text = "무료 다이아";
    // The width has room for all but the last syllable. Breaking between syllables would give "무료
    // 다이" and "아"; the expected result moves the whole second word down.
    lines = t->LayoutLines(ui::MeasureText("무료 다이", 20) + 0.1f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].text, "무료");
    EXPECT_EQ(lines[1].runs[0].text, "다이아");

    // A Thai vowel written before its letter stays with it.
    t->text = "กเก";
    // The first two characters would fit together, yet the break has to come before the vowel,
    // which leaves a single letter on the first line.
    lines = t->LayoutLines(ui::MeasureText("กเ", 20) + 0.1f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].text, "ก");
    EXPECT_EQ(lines[1].runs[0].text, "เก");
}

TEST_F(TextTest, ColourRunsSurviveWrappingAndPreferredHeightCountsLines) {
    ui::RectTransform* r = Rect("Label", {640, 360}, {10000, 100});
    auto* t = Add<ui::Text>(r);
    t->fontSize = 20;
    t->text = "one <color=#FF0000FF>two three</color>";
    // Wide enough for "one two" only, so the break falls inside the red run and both lines must
    // carry the colour.
    float width = ui::MeasureText("one two", 20) + 1;
    auto lines = t->LayoutLines(width);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[1].color, Color::Red());
    EXPECT_EQ(lines[1].runs[0].text, "three");
    EXPECT_EQ(lines[1].runs[0].color, Color::Red());
    // Measured while the box is still 10000 wide, which gives the height of one line. Narrowing
    // the box afterwards must double it, so this has to stay ahead of the resize.
    float single = t->preferredHeight();
    r->SetSizeDelta({width, 100});
    EXPECT_NEAR(t->preferredHeight(), single * 2, 1e-3f);
    EXPECT_GT(ui::LabelStyleSize("").y, 6);
    EXPECT_GT(ui::LabelStyleSize("wide label").x, ui::LabelStyleSize("w").x);
}

TEST_F(TextTest, BestFitShrinksUntilTheTextFitsItsBox) {
    struct Case {
        const char* name;
        const char* text;
        int overflow;
        bool shrinks;
    };
    const Case cases[] = {
        {"short label", "Play", 0, false},
        {"wrapped lines too tall", "Einstellungen Soundeffekte Panzerschatten Sprache", 0, true},
        {"one word too wide", "Kampfvognsskygger", 0, true},
        {"unwrapped line too wide", "Ayarlar ve ses efektleri", 1, true},
    };
    // Measures the real line height at size 24 first, so that the boxes below hold exactly two
    // such lines whatever font is loaded.
    const float lineAt24 = [&] {
        ui::RectTransform* probe = Rect("Probe", {0, 0}, {10, 10});
        auto* t = Add<ui::Text>(probe);
        t->fontSize = 24;
        return t->lineHeight();
    }();
    ASSERT_GT(lineAt24, 0) << "no font could draw the text";
    for (const Case& c : cases) {
        ui::RectTransform* r = Rect(c.name, {640, 360}, {160, lineAt24 * 2});
        auto* t = Add<ui::Text>(r);
        t->fontSize = 24;
        t->minFontSize = 8;
        // 0 wraps the text at the box width, while 1 keeps it on one line, so there the width
        // alone forces the shrinking.
        t->horizontalOverflow = c.overflow;
        t->text = c.text;
        // Taken before bestFit is switched on, to show that the later change in size comes from
        // that flag.
        EXPECT_EQ(t->DrawnSize(), 24) << c.name << ": without bestFit the size stays";
        t->bestFit = true;
        const int size = t->DrawnSize();
        EXPECT_EQ(size < 24, c.shrinks) << c.name << ": " << size;
        if (!c.shrinks) continue;
        // The drawn size is the largest that fits.
        auto fits = [&](int s) {
            // Lays the text out at exactly size s with bestFit off, so the search under test
            // cannot influence its own check. Size 24 and bestFit are put back before returning,
            // ready for the next call.
            t->fontSize = s;
            t->bestFit = false;
            const auto& lines = t->LayoutLines(160);
            bool narrow = true;
            for (const auto& line : lines) narrow = narrow && line.width <= 160.5f;
            // The half unit of tolerance, here and on the width, absorbs rounding in the
            // measurements.
            const bool ok = narrow && static_cast<float>(lines.size()) * t->lineHeight() <= lineAt24 * 2 + 0.5f;
            t->fontSize = 24;
            t->bestFit = true;
            return ok;
        };
        EXPECT_TRUE(fits(size)) << c.name << ": " << size;
        // One size up must fail; otherwise the search stopped too early.
        EXPECT_FALSE(fits(size + 1)) << c.name << ": " << size;
    }
}

// ---------------------------------------------------------------- layout groups

class LayoutTest : public ui_test::UiTest {
protected:
    ui::RectTransform* Parent(Vector2 size) {
        ui::RectTransform* p = Rect("Group", {640, 360}, size);
        // With the pivot at the top left, the anchored position is that corner itself. TopLeft
        // repeats the numbers 100 and 600, so the two must change together.
        p->SetPivot({0, 1});
        p->SetAnchoredPosition({100, 600});  // top-left corner at (100, 600)
        return p;
    }
    std::vector<ui::RectTransform*> Kids(ui::RectTransform* p, int n, Vector2 size) {
        std::vector<ui::RectTransform*> out;
        // Children are created in index order, and the tests rely on the groups placing them in
        // that order.
        for (int i = 0; i < n; ++i) out.push_back(Rect(("item" + std::to_string(i)).c_str(), {0, 0}, size, p));
        return out;
    }
    // Top-left corner of a child, relative to the group's top-left corner (y down).
    static Vector2 TopLeft(ui::RectTransform* child) {
        ui::Rect w = child->WorldRect();
        // World y grows upwards, so a child's top edge is y + height. For example, a 40 high child
        // at y 540 has its top at 580, which is 20 below the group's top.
        return {w.x - 100, 600 - (w.y + w.height)};
    }
};

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingAndSpacing) {
    ui::RectTransform* p = Parent({300, 500});
    auto* g = Add<ui::VerticalLayoutGroup>(p);
    g->padding = {10, 10, 20, 0};
    g->spacing = 5;
    // The children need 150 of the 500 available. With expansion off, the rest is not shared out
    // and they stay packed at the top.
    g->childForceExpandHeight = false;
    g->childForceExpandWidth = false;
    auto kids = Kids(p, 3, {100, 40});
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*p);
    // The top padding gives 20, then each step adds 40 of height and 5 of spacing: 65, then 110.
    const Vector2 expected[] = {{10, 20}, {10, 65}, {10, 110}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(TopLeft(kids[i]).x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(TopLeft(kids[i]).y, expected[i].y, 1e-3f) << i;
    }
    EXPECT_NEAR(g->PreferredSize(*p).y, 20 + 3 * 40 + 2 * 5, 1e-3f);
}

TEST_F(LayoutTest, HorizontalGroupCentresAndControlledChildrenFill) {
    ui::RectTransform* p = Parent({400, 100});
    auto* g = Add<ui::HorizontalLayoutGroup>(p);
    g->childAlignment = static_cast<int>(ui::TextAnchor::MiddleCenter);
    g->childForceExpandWidth = false;
    g->childForceExpandHeight = false;
    auto kids = Kids(p, 2, {100, 50});
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*p);
    // The children take 200 of the 400 width, leaving 100 on either side. Vertically, (100 - 50) /
    // 2 gives 25.
    EXPECT_NEAR(TopLeft(kids[0]).x, 100, 1e-3f);
    EXPECT_NEAR(TopLeft(kids[1]).x, 200, 1e-3f);
    EXPECT_NEAR(TopLeft(kids[0]).y, 25, 1e-3f);

    g->childControlWidth = true;
    g->childForceExpandWidth = true;
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*p);
    // Now the group sets the widths: 400 shared by two children is 200 each, replacing their own
    // 100.
    EXPECT_NEAR(kids[0]->size().x, 200, 1e-3f);
    EXPECT_NEAR(TopLeft(kids[1]).x, 200, 1e-3f);
}

TEST_F(LayoutTest, GridFillsRowsAndAFitterSizesTheContent) {
    ui::RectTransform* p = Parent({350, 10});
    auto* g = Add<ui::GridLayoutGroup>(p);
    g->cellSize = {100, 60};
    g->spacing = {10, 5};
    auto* fitter = Add<ui::ContentSizeFitter>(p);
    fitter->verticalFit = static_cast<int>(ui::ContentSizeFitter::FitMode::PreferredSize);
    auto kids = Kids(p, 7, {1, 1});
    // An ignored child takes no cell, so item 4 moves up to be the first in the second row. The
    // empty entry in the table below keeps the indices aligned.
    kids[3]->gameObject()->AddComponent<ui::LayoutElement>()->ignoreLayout = true;
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*p);
    // 350 wide fits three 100-wide cells with 10 between; six laid-out children make two rows.
    const Vector2 expected[] = {{0, 0}, {110, 0}, {220, 0}, {}, {0, 65}, {110, 65}, {220, 65}};
    for (int i = 0; i < 7; ++i) {
        if (i == 3) continue;
        EXPECT_NEAR(TopLeft(kids[i]).x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(TopLeft(kids[i]).y, expected[i].y, 1e-3f) << i;
    }
    // Two rows of 60 and one gap of 5. The group started only 10 high, so the height must come
    // from the fitter.
    EXPECT_NEAR(p->size().y, 125, 1e-3f);
    // The fitter grew the group downwards from its top-left pivot.
    EXPECT_NEAR(p->WorldRect().max().y, 600, 1e-3f);
}

}  // namespace

// Numbered placeholders filled as plain text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/TextFormat.h"

namespace {

// Runs a table of texts through textformat::Fill and compares the whole result, so the text around
// the marks is checked as well. Each row gives a text, its values and the expected output, and one
// test body serves them all.
struct FillCase {
    const char* text;
    std::vector<std::string> args;
    const char* expected;
};

class TextFormatFill : public testing::TestWithParam<FillCase> {};

TEST_P(TextFormatFill, ReplacesNumberedMarksOnce) {
    const FillCase& c = GetParam();
    std::string result;
    // Fill is called with a braced list, whose length is fixed where it is written, so the
    // vector's size picks the matching call.
    switch (c.args.size()) {
        case 0:
            result = textformat::Fill(c.text, {});
            break;
        case 1:
            result = textformat::Fill(c.text, {c.args[0]});
            break;
        case 2:
            result = textformat::Fill(c.text, {c.args[0], c.args[1]});
            break;
        default:
            // Takes every size from three up, so a row with a fourth value would run without it.
            result = textformat::Fill(c.text, {c.args[0], c.args[1], c.args[2]});
            break;
    }
    EXPECT_EQ(result, c.expected) << c.text;
}

// "{10}" with two values stays whole: it is not read as mark 1 followed by a zero. In "{{0}}" only
// the inner mark goes, which leaves "{x}".
INSTANTIATE_TEST_SUITE_P(Texts, TextFormatFill,
                         testing::Values(FillCase{"{0} 金币", {"30"}, "30 金币"},
                                         FillCase{"{1} of {0}, {1}", {"a", "b"}, "b of a, b"},
                                         FillCase{"{0}{1}{2}", {"x", "y", "z"}, "xyz"},
                                         FillCase{"{0} then {1}", {"x"}, "x then {1}"},  // no value: the mark stays
                                         FillCase{"{0}", {"{1}", "no"}, "{1}"},          // a value is not read again
                                         FillCase{"{10}", {"a", "b"}, "{10}"},
                                         FillCase{"{ 0} {x} {", {"a"}, "{ 0} {x} {"}, FillCase{"}{0}{", {"a"}, "}a{"},
                                         FillCase{"{{0}}", {"x"}, "{x}"}, FillCase{"", {"a"}, ""},
                                         FillCase{"{0", {"a"}, "{0"}, FillCase{"no marks", {}, "no marks"}));

}  // namespace

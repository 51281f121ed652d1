// The one guarded JSON parse: depth at and past the limit, where a failure is, and the throwing form.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Json.h"

namespace {

// Builds JSON texts of a chosen nesting depth and checks that the parser accepts the limit,
// refuses one level more and says where it stopped. The helper writes the prefix, then the opening
// and closing brackets, so Nested(2) is [[]]; anything the prefix opens is left for the caller to
// close. Failures come back in a result object, or as an exception from the throwing form, and
// both are held to the same limit.
std::string Nested(int levels, const std::string& prefix = "") {
    return prefix + std::string(levels, '[') + std::string(levels, ']');
}

TEST(JsonParseTest, DepthAndSyntaxCases) {
    const int max = core::kJsonMaxDepth;
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        bool tooDeep;
        // Counted from 0. The limit is 256, so in OnePast the 257th bracket sits at 256. After a
        // 5-character prefix that already opens one level, the refused bracket sits at 5 + 255 =
        // 260.
        std::size_t position;  ///< of the failure
    };
    const Case cases[] = {
        {"AtTheLimit", Nested(max), true, false, 0},
        {"ObjectsCountToo", std::string(R"({"a":)") + Nested(max - 1) + "}", true, false, 0},
        {"OnePast", Nested(max + 1), false, true, std::size_t(max)},
        {"ThirtyThousandDeep", Nested(30000, R"({"a":)") + "}", false, true, 5u + max - 1},
        // Brackets inside texts neither nest nor move the reported position.
        {"BracketsInTexts", R"(["[[[\"{{", )" + Nested(max), false, true, 12u + max - 1},
        {"Malformed", R"({"a":1,})", false, false, 7},
        {"Empty", "", false, false, 0},
        {"TrailingGarbage", "[1] x", false, false, 4},
    };
    for (const Case& c : cases) {
        core::JsonParse<core::Json> r = core::ParseJson(c.text);
        EXPECT_EQ(r.Ok(), c.ok) << c.name << ": " << r.error;
        EXPECT_EQ(r.tooDeep, c.tooDeep) << c.name;
        if (c.ok) {
            EXPECT_TRUE(r.error.empty()) << c.name;
            continue;
        }
        // A depth failure must name the exact bracket; a syntax failure may be off by one
        // character.
        EXPECT_NEAR(double(r.position), double(c.position), c.tooDeep ? 0.0 : 1.0) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(c.tooDeep ? "nesting deeper than 256 levels" : "malformed JSON"), std::string::npos)
            << c.name << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.name;
    }
}

TEST(JsonParseTest, OrderedTreesKeepTheirMembersInOrder) {
    // The library's default json type sorts its keys and would put a first.
    auto r = core::ParseJson<nlohmann::ordered_json>(R"({"z":1,"a":2})");
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.tree->begin().key(), "z");
    EXPECT_TRUE(core::ParseJson<nlohmann::ordered_json>(Nested(core::kJsonMaxDepth + 1)).tooDeep);
}

TEST(JsonParseTest, TheThrowingFormThrowsTheLibrarysParseError) {
    EXPECT_EQ(core::ParseJsonOrThrow(R"({"a":[1]})")["a"][0], 1);
    EXPECT_THROW((void)core::ParseJsonOrThrow("{"), core::Json::parse_error);
    // Written as try and catch because the exception's fields are checked, not just its type.
    try {
        (void)core::ParseJsonOrThrow(Nested(20000));
        FAIL() << "a deep text must throw";
    } catch (const core::Json::parse_error& e) {
        EXPECT_NE(std::string(e.what()).find("nesting deeper than"), std::string::npos) << e.what();
        // The library counts bytes from 1, so the bracket at position 256 is byte 257.
        EXPECT_EQ(e.byte, std::size_t(core::kJsonMaxDepth) + 1);
    }
}

}  // namespace

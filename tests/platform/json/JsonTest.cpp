// Parsing without exceptions, the forgiving reader of server replies, and
// the string-map writer of named events.
#include <gtest/gtest.h>

#include "platform/json/Json.h"

namespace {

// Checks the JSON layer from text to values and back. Parse reports failure through its result,
// which carries an error text and a position. Reader wraps a parsed tree, walks it by member or
// index and takes a fallback at the end of the chain, so absent or badly shaped data needs no
// check on the way. The number-text functions return an empty optional for text they refuse, and
// the writers have to produce text that Parse accepts again.
TEST(JsonParseTest, GoodTextGivesATree) {
    json::ParseResult r = json::Parse(R"({"conf":{"lockLevel":5},"country":"US"})");
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ((*r.tree)["country"], "US");
}

TEST(JsonParseTest, BadTextGivesAnErrorWithItsPosition) {
    struct Case {
        const char* text;
        std::size_t position;
    };
    const Case cases[] = {
        {"", 0}, {"{", 0}, {R"({"a":1,})", 7}, {R"({"a":tru})", 8}, {"[1,2] x", 6}, {"<html>502 Bad Gateway</html>", 0},
    };
    for (const Case& c : cases) {
        json::ParseResult r = json::Parse(c.text);
        EXPECT_FALSE(r.Ok()) << c.text;
        EXPECT_FALSE(r.error.empty()) << c.text;
        // The tolerance of one lets the reported offset land on the bad character or right beside
        // it. For {"a":1,} the closing brace is at offset 7, so 6 to 8 pass.
        EXPECT_NEAR(static_cast<double>(r.position), static_cast<double>(c.position), 1.0) << c.text << ": " << r.error;
    }
}

TEST(JsonParseTest, DeepNestingIsRefusedNotACrash) {
    std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    json::ParseResult r = json::Parse(deep);
    EXPECT_FALSE(r.Ok());
    // Five characters come before the first bracket and the object already takes one level, so the
    // expected offset is that of bracket number kMaxDepth, counted from one.
    EXPECT_EQ(r.position, 5u + json::kMaxDepth - 1);
    std::string fine = std::string(json::kMaxDepth - 1, '[') + std::string(json::kMaxDepth - 1, ']');
    EXPECT_TRUE(json::Parse(fine).Ok());
}

TEST(JsonTextNumbersTest, IntegerTexts) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // The whole text has to be one integer, with outer spaces and a single sign allowed.
    // 2147483648 is one past the int maximum and gives no value instead of wrapping.
    const Case cases[] = {{"3", 3},           {" -12 ", -12}, {"+7", 7},    {"2147483647", 2147483647},
                          {"2147483648", {}}, {"90.5", {}},   {"1e3", {}},  {"", {}},
                          {"  ", {}},         {"12abc", {}},  {"0x10", {}}, {"--1", {}},
                          {"+-1", {}},        {"1 2", {}}};
    for (const Case& c : cases) EXPECT_EQ(json::ParseIntText(c.text), c.value) << '"' << c.text << '"';
    // The lowest long long has no positive twin, so a parser that reads the digits first and
    // negates afterwards would fail here.
    EXPECT_EQ(json::ParseLongText("-9223372036854775808"), std::numeric_limits<long long>::min());
}

TEST(JsonTextNumbersTest, DecimalTexts) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // 1e999 is beyond the range of double and gives no value, not infinity. The nan, inf and
    // hexadecimal forms, which strtod would take, are refused as well.
    const Case cases[] = {{"0.25", 0.25}, {" 3 ", 3.0}, {"-1.5e2", -150.0}, {"+.5", 0.5},  {"1,5", {}},
                          {"nan", {}},    {"inf", {}},  {"0x1p3", {}},      {"1e999", {}}, {"", {}}};
    for (const Case& c : cases) EXPECT_EQ(json::ParseDoubleText(c.text), c.value) << '"' << c.text << '"';
}

class JsonReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree_ = *json::Parse(R"({
            "conf": {"reviveCount": "3", "lockLevel": 5, "PorpTimeConfig": "90.5", "freeUpPercent": 0.25,
                     "big": 3000000000, "neg": -4, "flag": "TRUE", "name": "tank", "nul": null,
                     "list": [1, "2", {"x": 1}]},
            "country": "US"
        })")
                     .tree;
    }
    json::Tree tree_;
};

TEST_F(JsonReaderTest, NumbersReadAsNumbersOrAsTexts) {
    json::Reader conf = json::Reader(tree_)["conf"];
    EXPECT_EQ(conf["reviveCount"].Int(2), 3);
    EXPECT_EQ(conf["lockLevel"].Int(2), 5);
    EXPECT_EQ(conf["PorpTimeConfig"].Int(120), 120) << "a fraction is not an int";
    EXPECT_FLOAT_EQ(conf["PorpTimeConfig"].Float(0), 90.5f);
    EXPECT_FLOAT_EQ(conf["freeUpPercent"].Float(1), 0.25f);
    EXPECT_EQ(conf["big"].Int(-1), -1) << "out of range is refused, not wrapped";
    // 3000000000 is above the int maximum of 2147483647 but fits a long long.
    EXPECT_EQ(conf["big"].Long(-1), 3000000000LL);
    EXPECT_EQ(conf["neg"].Int(0), -4);
    EXPECT_EQ(conf["name"].Int(9), 9);
    EXPECT_EQ(conf["nul"].Int(9), 9);
}

TEST_F(JsonReaderTest, MissingAndWrongShapesGiveTheFallback) {
    json::Reader root(tree_);
    EXPECT_EQ(root["conf"]["absent"].Int(7), 7);
    EXPECT_EQ(root["country"]["lockLevel"].Int(7), 7) << "a member of a text";
    // A lookup in something absent yields another empty reader, so a chain may go on, by name or
    // index, until the fallback is taken.
    EXPECT_EQ(root["nothing"]["deeper"][3].String("d"), "d");
    EXPECT_FALSE(root["nothing"].Exists());
    // A null member counts as present, unlike an absent one, although reading it as a number gives
    // the fallback in both cases.
    EXPECT_TRUE(root["conf"]["nul"].Exists());
    EXPECT_TRUE(root["conf"]["nul"].IsNull());
    EXPECT_EQ(json::Reader()["x"].Float(1.5f), 1.5f);
}

TEST_F(JsonReaderTest, TextsBoolsAndArrays) {
    json::Reader conf = json::Reader(tree_)["conf"];
    EXPECT_EQ(conf["lockLevel"].Text(), "5");
    EXPECT_EQ(conf["reviveCount"].Text(), "3");
    EXPECT_EQ(conf["freeUpPercent"].Text(), "0.25");
    EXPECT_FALSE(conf["list"].Text().has_value());
    EXPECT_FALSE(conf["nul"].Text().has_value());
    EXPECT_TRUE(conf["flag"].Bool(false));
    EXPECT_FALSE(conf["name"].Bool(false));
    EXPECT_EQ(conf["name"].String(""), "tank");
    // String takes real texts only, while Text also converts numbers: the same 5 gives "5" there
    // and the fallback here.
    EXPECT_EQ(conf["lockLevel"].String("x"), "x");
    EXPECT_EQ(conf["list"].Size(), 3u);
    EXPECT_EQ(conf["list"][1].Int(0), 2);
    EXPECT_EQ(conf["list"][2]["x"].Int(0), 1);
    EXPECT_FALSE(conf["list"][3].Exists());
    EXPECT_TRUE(conf.Has("lockLevel"));
    // Has looks for object members, so an index written as text finds nothing in a list.
    EXPECT_FALSE(conf["list"].Has("0"));
    EXPECT_EQ(json::Reader(tree_).Keys(), (std::vector<std::string>{"conf", "country"}));
}

TEST(JsonWriterTest, StringMapKeepsOrderAndEscapes) {
    std::vector<std::pair<std::string, std::string>> props = {
        {"zeta", "1"}, {"alpha", "say \"hi\"\n"}, {"路径", "a\\b"}, {"zeta", "2"}};
    // The repeated key zeta keeps the place of its first entry and takes the value of its last.
    EXPECT_EQ(json::WriteStringMap(props), R"({"zeta":"2","alpha":"say \"hi\"\n","路径":"a\\b"})");
    EXPECT_EQ(json::WriteStringMap(std::vector<std::pair<std::string, std::string>>{}), "{}");
    std::map<std::string, std::string> sorted = {{"b", "2"}, {"a", "1"}};
    EXPECT_EQ(json::WriteStringMap(sorted), R"({"a":"1","b":"2"})");
}

TEST(JsonWriterTest, WhatIsWrittenParsesBack) {
    std::vector<std::pair<std::string, std::string>> props = {{"ctrl", std::string("\x01\x1f", 2)}, {"k", "</script>"}};
    // JSON forbids raw control characters inside strings, so the writer must escape these two or
    // Parse would refuse the result.
    json::ParseResult back = json::Parse(json::WriteStringMap(props));
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ((*back.tree)["ctrl"], std::string("\x01\x1f", 2));
    EXPECT_EQ((*back.tree)["k"], "</script>");
}

TEST(JsonWriterTest, InvalidUtf8IsReplacedInsteadOfThrowing) {
    std::string out;
    EXPECT_NO_THROW(out = json::WriteStringMap(std::vector<std::pair<std::string, std::string>>{{"name", "bad\xff"}}));
    // The byte 0xFF cannot occur in UTF-8; EF BF BD is the encoding of U+FFFD, the replacement
    // character.
    EXPECT_EQ(out, "{\"name\":\"bad\xEF\xBF\xBD\"}");
    // 0xC3 opens a two-byte character that is cut off here, so Write meets an incomplete sequence.
    json::Tree tree = {{"a", "\xc3"}};
    EXPECT_NO_THROW(out = json::Write(tree));
    EXPECT_NE(json::Write(json::Tree{{"a", 1}}, true).find('\n'), std::string::npos);
}

}  // namespace

/*
 * Checks that configuration texts turn into numbers and flags only when the whole text fits, and
 * that integers are written back plainly. The parsers return an optional, so a refused text gives
 * nullopt and cannot be mistaken for 0 or false. The last test repeats some of this under a
 * comma-decimal locale, because the result must not depend on the machine.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>

#include "game/data/ConfigParse.h"

using configparse::FormatInt;
using configparse::ParseBool;
using configparse::ParseFloat;
using configparse::ParseInt;

TEST(ConfigParse, Integers) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // The largest int is accepted and the next number refused, so overflow neither wraps nor
    // clamps. Spaces around the number are allowed, but leftovers such as in "12abc" refuse it
    // all.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {" 12 ", 12},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"1,000", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"+-3", std::nullopt},
        {"max", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ConfigParse, RealsAndFlags) {
    EXPECT_EQ(ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(ParseFloat("-0.25"), -0.25f);
    EXPECT_EQ(ParseFloat("+3"), 3.0f);
    EXPECT_EQ(ParseFloat("1e2"), 100.0f);
    EXPECT_EQ(ParseFloat("1,5"), std::nullopt);  // never a decimal comma
    EXPECT_EQ(ParseFloat("nan"), std::nullopt);
    EXPECT_EQ(ParseFloat(""), std::nullopt);

    // Case and outer spaces do not matter, but only the two words count; "1" is no flag.
    EXPECT_EQ(ParseBool("true"), true);
    EXPECT_EQ(ParseBool("FALSE"), false);
    EXPECT_EQ(ParseBool("True"), true);
    EXPECT_EQ(ParseBool(" false "), false);
    EXPECT_EQ(ParseBool("1"), std::nullopt);
    EXPECT_EQ(ParseBool("yes"), std::nullopt);

    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-12), "-12");
    EXPECT_EQ(FormatInt(1234567), "1234567");
}

// A German desktop writes one and a half as "1,5"; the tables never do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: a stream using this locale would write 1000 as "1.000".
    std::string do_grouping() const override { return "\3"; }
};

TEST(ConfigParse, IgnoresTheProcessLocale) {
    // The new locale owns the facet and deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Where the system has a comma-decimal C locale, switch to it as well.
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    // Stops at the first name the system knows. If it knows none, the C++ locale alone is tested.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) break;
    }
    EXPECT_EQ(ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(ParseFloat("1,5"), std::nullopt);
    EXPECT_EQ(ParseInt("1000"), 1000);
    EXPECT_EQ(FormatInt(1000), "1000");
    // Both locales are process-wide and are put back for later tests. The EXPECT checks above do
    // not return early, so this is reached even when one fails.
    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previous);
}

// Good and bad command lines against the registry with core's flags and a module's flags.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "platform/core/CommandLine.h"

namespace {

// Feeds argument lists to a FlagRegistry and checks both the returned ParseResult and the
// variables that the flags write to. Registration ties each flag to a slot in this struct, so a
// successful Parse shows up in flags and screenshots without further calls. Those slots keep their
// values between parses, which is why the tests that read them start from a new Fixture. Later
// tests cover value checks, registration mistakes, the usage text and HandleCommandLine, which
// turns a parse into output and an exit status.
struct Fixture {
    core::FlagRegistry registry;
    core::CoreFlags flags;
    std::vector<core::FlagFrameFile> screenshots;
    Fixture() {
        core::RegisterCoreFlags(registry, flags);
        registry.AddFrameFile("--screenshot", "save a PNG of frame FRAME to FILE", &screenshots);
    }
};

struct LineCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // The arguments alone, without the program name that argv carries in front.
    std::vector<std::string> args;
    core::ParseResult::Outcome outcome;
    const char* errorPart;  ///< expected inside the error line ("" for good lines)
};

class CommandLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineCases, ParsesOrRefuses) {
    const LineCase& c = GetParam();
    Fixture f;
    core::ParseResult r = f.registry.Parse(c.args);
    EXPECT_EQ(r.outcome, c.outcome) << r.error;
    if (c.outcome == core::ParseResult::Outcome::Error) {
        EXPECT_EQ(r.ExitStatus(), 2);
        // Looks for a fragment of the message, so the rest of the wording can change without
        // touching the table.
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "error must be one line";
        // A refused line changes nothing.
        EXPECT_FALSE(f.flags.headless);
        // The "Unknown" row puts a valid --headless before --fly, and headless must still be
        // false. The slots can therefore be written only once the whole line has been accepted.
        EXPECT_FALSE(f.flags.frames.has_value());
        EXPECT_TRUE(f.screenshots.empty());
    } else {
        // Help counts as success here, just like Run.
        EXPECT_EQ(r.ExitStatus(), 0);
    }
}

using O = core::ParseResult::Outcome;
// A value may start with one dash but not with two: "--seed -7" parses, while "--frames
// --headless" is a missing value. For that reason "--frames -1" gets as far as the range check and
// fails there. The "Overflow" number has twenty digits, more than a 64-bit integer holds, and is
// reported as out of range, not as malformed. "--frames=" does carry a value, an empty one, so it
// fails as a number.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCases,
    ::testing::Values(LineCase{"Empty", {}, O::Run, ""},
                      LineCase{"SeparateValue", {"--headless", "--frames", "90"}, O::Run, ""},
                      LineCase{"EqualsValue", {"--frames=90", "--scene=6"}, O::Run, ""},
                      LineCase{"NegativeSeed", {"--seed", "-7"}, O::Run, ""},
                      LineCase{"Help", {"--frames", "3", "--help"}, O::Help, ""},
                      LineCase{"Unknown", {"--headless", "--fly"}, O::Error, "unknown flag \"--fly\""},
                      LineCase{"UnknownWithValue", {"--fly=3"}, O::Error, "unknown flag \"--fly\""},
                      LineCase{"Positional", {"scene3"}, O::Error, "unexpected argument \"scene3\""},
                      LineCase{"SingleDash", {"-h"}, O::Error, "unexpected argument"},
                      LineCase{"BareDoubleDash", {"--"}, O::Error, "unexpected argument"},
                      LineCase{"MissingValueAtEnd", {"--frames"}, O::Error, "--frames needs a value N"},
                      LineCase{"FlagWhereValueBelongs", {"--frames", "--headless"}, O::Error, "--frames needs a value"},
                      LineCase{"NotANumber", {"--frames", "ninety"}, O::Error, "is not a whole number"},
                      LineCase{"TrailingJunk", {"--frames", "90x"}, O::Error, "is not a whole number"},
                      LineCase{"EmptyEqualsValue", {"--frames="}, O::Error, "is not a whole number"},
                      LineCase{"DecimalPoint", {"--frames", "9.5"}, O::Error, "is not a whole number"},
                      LineCase{"NegativeFrames", {"--frames", "-1"}, O::Error, "out of range"},
                      LineCase{"Overflow", {"--seed", "99999999999999999999"}, O::Error, "out of range"},
                      LineCase{"SceneTooHigh", {"--scene", "7"}, O::Error, "(0 to 6)"},
                      LineCase{"SwitchWithValue", {"--headless=yes"}, O::Error, "--headless takes no value"},
                      LineCase{"ScreenNoSeparator", {"--screen", "1280"}, O::Error, "is not WIDTHxHEIGHT"},
                      LineCase{"ScreenZero", {"--screen", "0x720"}, O::Error, "is not WIDTHxHEIGHT"},
                      LineCase{"ScreenSigned", {"--screen", "+1280x720"}, O::Error, "is not WIDTHxHEIGHT"},
                      LineCase{"ScreenHuge", {"--screen", "100000x720"}, O::Error, "larger than"},
                      LineCase{"ShotNoFile", {"--screenshot", "30:"}, O::Error, "is not FRAME:FILE"},
                      LineCase{"ShotNegative", {"--screenshot", "-3:a.png"}, O::Error, "is not FRAME:FILE"},
                      LineCase{"DataDirEmpty", {"--data-dir", ""}, O::Error, "--data-dir: DIR must not be empty"},
                      LineCase{"DataDirEmptyEquals", {"--data-dir="}, O::Error, "--data-dir: DIR must not be empty"},
                      LineCase{"SetWithoutKey", {"--set", "=3"}, O::Error, "--set: expected KEY=VALUE"},
                      LineCase{"SetWithoutEquals", {"--headless", "--set", "audio.volume"}, O::Error, "KEY=VALUE"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(CommandLineTest, CoreFlagsLandInTheirSlots) {
    Fixture f;
    // Both spellings, "--flag value" and "--flag=value", are mixed on purpose, and some values
    // contain "=" themselves. The one in "/tmp/d=x" must survive because the value is an argument
    // of its own.
    core::ParseResult r = f.registry.Parse(std::vector<std::string>{
        "--headless", "--frames", "90", "--seed=42", "--scene", "3", "--data-dir", "/tmp/d=x", "--realtime", "--screen",
        "2340x1080", "--set", "net.url=https://a/b?c=d", "--screenshot", "30:shots/a b.png", "--screenshot=60:b.png"});
    ASSERT_EQ(r.outcome, core::ParseResult::Outcome::Run) << r.error;
    EXPECT_TRUE(f.flags.headless);
    EXPECT_TRUE(f.flags.realtime);
    // Comparing an optional with a number also fails when the optional is empty, so no separate
    // has_value check is needed.
    EXPECT_EQ(f.flags.frames, 90);
    EXPECT_EQ(f.flags.seed, 42);
    EXPECT_EQ(f.flags.scene, 3);
    EXPECT_EQ(f.flags.dataDir, "/tmp/d=x");
    EXPECT_EQ(f.flags.screen, (core::FlagSize{2340, 1080}));
    ASSERT_EQ(f.flags.settings.size(), 1u);
    EXPECT_EQ(f.flags.settings[0].first, "net.url");
    // The setting is cut at its first "=": the key is "net.url", and the later "=" in "c=d" stays
    // in the value.
    EXPECT_EQ(f.flags.settings[0].second, "https://a/b?c=d");
    // A frame-file flag appends to its vector in command-line order, unlike --frames, where a
    // repeat replaces the earlier number.
    EXPECT_EQ(f.screenshots, (std::vector<core::FlagFrameFile>{{30, "shots/a b.png"}, {60, "b.png"}}));
    EXPECT_TRUE(r.Has("--realtime"));
    EXPECT_FALSE(r.Has("--help"));
}

TEST(CommandLineTest, LaterValueWinsAndEveryOccurrenceIsKept) {
    Fixture f;
    core::ParseResult r = f.registry.Parse(std::vector<std::string>{"--frames", "10", "--frames=20"});
    ASSERT_EQ(r.outcome, core::ParseResult::Outcome::Run);
    EXPECT_EQ(f.flags.frames, 20);
    // Last returns a pointer, so it is tested with an ASSERT before the next line dereferences it.
    ASSERT_NE(r.Last("--frames"), nullptr);
    EXPECT_EQ(std::get<std::int64_t>(*r.Last("--frames")), 20);
    // The slot holds just the final 20, but the result lists both occurrences.
    EXPECT_EQ(r.given.size(), 2u);
}

TEST(CommandLineTest, ACheckCanRefuseAValue) {
    core::FlagRegistry registry;
    core::FlagSpec spec{.name = "--ad-outcome",
                        .kind = core::FlagKind::String,
                        .valueName = "OUTCOME",
                        .help = "finish, fail or never"};
    // A check returns nothing to accept the value. Any text it returns becomes the error line as
    // it stands, so it has to name the flag itself.
    spec.check = [](const core::FlagValue& v) -> std::optional<std::string> {
        const auto& text = std::get<std::string>(v);
        if (text == "finish" || text == "fail" || text == "never") return std::nullopt;
        return "--ad-outcome: expected finish, fail or never";
    };
    registry.Add(spec);
    EXPECT_EQ(registry.Parse(std::vector<std::string>{"--ad-outcome", "fail"}).outcome,
              core::ParseResult::Outcome::Run);
    core::ParseResult bad = registry.Parse(std::vector<std::string>{"--ad-outcome=maybe"});
    EXPECT_EQ(bad.ExitStatus(), 2);
    EXPECT_EQ(bad.error, "--ad-outcome: expected finish, fail or never");
}

TEST(CommandLineTest, BadRegistrationsThrow) {
    core::FlagRegistry registry;
    // This registry is still empty, yet "--help" is already taken: the name is reserved by the
    // registry itself.
    EXPECT_THROW(registry.AddSwitch("--help", "again"), std::logic_error);
    // Malformed names are mistakes in the program, so they throw, whereas a user's bad command
    // line comes back as a ParseResult.
    EXPECT_THROW(registry.AddSwitch("headless", "no dashes"), std::logic_error);
    EXPECT_THROW(registry.AddSwitch("--Head", "upper case"), std::logic_error);
    EXPECT_THROW(registry.AddSwitch("---x", "leading dash"), std::logic_error);
    EXPECT_THROW(registry.AddSwitch("--a=b", "equals"), std::logic_error);
}

TEST(CommandLineTest, UsageListsEveryRegisteredFlag) {
    Fixture f;
    f.registry.AddSwitch("--offline", "pretend the network is unreachable");
    std::string usage = f.registry.Usage("tank-arena");
    // Walks the registry's own list, so a flag added to the core set later is covered without
    // editing this test.
    for (const core::FlagSpec& spec : f.registry.Flags()) {
        EXPECT_NE(usage.find(spec.name), std::string::npos) << spec.name;
        EXPECT_NE(usage.find(spec.help), std::string::npos) << spec.help;
    }
    EXPECT_NE(usage.find("--frames N"), std::string::npos);
    // The placeholder comes from the flag's value name and is shorter than the WIDTHxHEIGHT used
    // in its error message.
    EXPECT_NE(usage.find("--screen WxH"), std::string::npos);
}

TEST(CommandLineTest, HandleCommandLinePrintsAndReturnsTheStatus) {
    Fixture f;
    std::ostringstream out;
    std::ostringstream err;
    const char* help[] = {"tank-arena", "--help"};
    // The count includes the program name in element 0. Help goes to the normal stream and leaves
    // the error stream empty.
    EXPECT_EQ(core::HandleCommandLine(f.registry, 2, help, out, err), 0);
    EXPECT_NE(out.str().find("--data-dir DIR"), std::string::npos);
    EXPECT_TRUE(err.str().empty());

    // The stream is reused, so the help text is cleared first; otherwise the emptiness check below
    // would see it.
    out.str("");
    const char* bad[] = {"tank-arena", "--frames", "x"};
    EXPECT_EQ(core::HandleCommandLine(f.registry, 3, bad, out, err), 2);
    EXPECT_TRUE(out.str().empty());
    std::string line = err.str();
    ASSERT_FALSE(line.empty());
    // The first newline must also be the last character, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "exactly one line";

    const char* good[] = {"tank-arena", "--headless"};
    // No status means that the program should go on and start; a number means that it should exit
    // with it.
    EXPECT_EQ(core::HandleCommandLine(f.registry, 2, good, out, err), std::nullopt);
}

}  // namespace

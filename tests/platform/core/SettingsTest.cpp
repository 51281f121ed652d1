// Layered settings: precedence, typed reads with defaults, bad files, and secrets that never show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace {

// Feeds layered settings from text, environment entries and overrides and checks which value wins,
// what is reported and that secrets stay hidden. The shipped text comes first: it defines the
// known keys, addressed by dotted path, and the kind of each value. Later layers may replace a
// value but not add a key or change a kind. Errors are captured through a process-wide sink that
// the fixtures set and reset, so a test can count reports. The last group repeats this with real
// files and the full standard load.
constexpr const char* kShipped = R"({
  "secretKeys": ["server.key"],
  "server": {"url": "", "key": "0123456789abcdef0123456789abcdef", "retries": 3},
  "ads": {"duration": 2.5, "loaded": true, "outcome": "finish"},
  "level": 7
})";

// Must stay equal to server.key in kShipped: tests compare the revealed secret with it and search
// the captured output for it.
constexpr const char* kKeyValue = "0123456789abcdef0123456789abcdef";

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the load so that its own reports are caught; the lines are copied
        // because a view need not outlive the call.
        core::ErrorChannel::SetSink([this](std::string_view line) { errors_.emplace_back(line); });
        core::Logger::SetSink([this](core::LogLevel, std::string_view line) { logs_.emplace_back(line); });
        ASSERT_TRUE(settings_.LoadShipped(kShipped, "shipped"));
        ASSERT_TRUE(errors_.empty());
    }
    void TearDown() override {
        // The sinks hold this, so they must go before the fixture does.
        core::ErrorChannel::ResetSink();
        core::Logger::ResetSink();
    }
    // Nothing reported or logged may ever carry the secret's value.
    void ExpectSecretNeverShown(const std::string& value = kKeyValue) {
        for (const auto& e : errors_) EXPECT_EQ(e.find(value), std::string::npos) << e;
        for (const auto& l : logs_) EXPECT_EQ(l.find(value), std::string::npos) << l;
        EXPECT_EQ(settings_.Describe().find(value), std::string::npos);
    }
    // Matches a substring of the captured errors, so tests depend on a key or phrase and not on
    // the whole wording.
    bool Reported(std::string_view part) const {
        for (const auto& e : errors_)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    core::Settings settings_;
    std::vector<std::string> errors_;
    std::vector<std::string> logs_;
};

enum class Read { String, Int, Float, Bool };

struct ReadCase {
    const char* name;
    const char* key;
    Read read;
    const char* expected;  ///< the value read, as text
    bool reported;
};

class SettingsReadTest : public SettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsOrFallsBack) {
    const ReadCase& c = GetParam();
    // The fallbacks differ from the shipped values, so the text shows which was returned: -1 for a
    // failed whole read, 3 or 7 for a good one.
    std::string got;
    switch (c.read) {
        case Read::String:
            got = settings_.GetString(c.key, "fallback");
            break;
        case Read::Int:
            got = std::to_string(settings_.GetInt(c.key, -1));
            break;
        case Read::Float:
            // core::Str gives 2.5 and 7 here, where std::to_string would give 2.500000 and
            // 7.000000.
            got = core::Str(settings_.GetFloat(c.key, -1.0f));
            break;
        case Read::Bool:
            got = settings_.GetBool(c.key, false) ? "true" : "false";
            break;
    }
    EXPECT_EQ(got, c.expected);
    // SetUp has asserted that no error was captured, so what is here came from this one read.
    EXPECT_EQ(!errors_.empty(), c.reported);
    if (c.reported) {
        EXPECT_TRUE(Reported(c.key));
    }
}

// A whole number may be read as a real one, as level gives 7, but not the reverse: 2.5 read as
// whole falls back to -1 instead of being cut to 2. Objects, the secret and the list of secrets do
// not read as text. The lambda names each case after its first field.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsReadTest,
                         ::testing::Values(ReadCase{"NestedText", "ads.outcome", Read::String, "finish", false},
                                           ReadCase{"EmptyText", "server.url", Read::String, "", false},
                                           ReadCase{"Whole", "server.retries", Read::Int, "3", false},
                                           ReadCase{"TopLevelWhole", "level", Read::Int, "7", false},
                                           ReadCase{"Real", "ads.duration", Read::Float, "2.5", false},
                                           ReadCase{"WholeReadAsReal", "level", Read::Float, "7", false},
                                           ReadCase{"Boolean", "ads.loaded", Read::Bool, "true", false},
                                           ReadCase{"Missing", "ads.nothing", Read::Int, "-1", true},
                                           ReadCase{"RealReadAsWhole", "ads.duration", Read::Int, "-1", true},
                                           ReadCase{"TextReadAsWhole", "ads.outcome", Read::Int, "-1", true},
                                           ReadCase{"WholeReadAsText", "level", Read::String, "fallback", true},
                                           ReadCase{"WholeReadAsBool", "level", Read::Bool, "false", true},
                                           ReadCase{"ObjectIsNoValue", "server", Read::String, "fallback", true},
                                           ReadCase{"SecretInTheClear", "server.key", Read::String, "fallback", true},
                                           ReadCase{"SecretList", "secretKeys", Read::String, "fallback", true}),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AProblemIsReportedOncePerKey) {
    // A key read again and again would otherwise flood the errors: five reads leave one report.
    for (int i = 0; i < 5; ++i) (void)settings_.GetInt("ads.nothing", 1);
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(SettingsTest, LaterSourcesOverrideEarlierOnes) {
    // level goes 7, 8, 9, 10 through the four layers, while ads.outcome ends at the environment
    // and ads.duration at the user file. SourceOf names the layer whose value stands.
    ASSERT_TRUE(settings_.LoadUserText(R"({"ads": {"outcome": "fail", "duration": 4}, "level": 8})", "user"));
    settings_.ApplyEnvironment({{"TANK_SETTING_ADS_OUTCOME", "never"}, {"TANK_SETTING_LEVEL", "9"}});
    settings_.ApplyOverride("level", "10", core::SettingSource::CommandLine);
    EXPECT_EQ(settings_.GetString("ads.outcome"), "never");
    EXPECT_EQ(settings_.SourceOf("ads.outcome"), core::SettingSource::Environment);
    EXPECT_EQ(settings_.GetFloat("ads.duration"), 4.0f);  // a whole number is fine where a real one is shipped
    EXPECT_EQ(settings_.SourceOf("ads.duration"), core::SettingSource::UserFile);
    EXPECT_EQ(settings_.GetInt("level"), 10);
    EXPECT_EQ(settings_.SourceOf("level"), core::SettingSource::CommandLine);
    EXPECT_EQ(settings_.SourceOf("server.retries"), core::SettingSource::Shipped);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsTest, MalformedUserFileIsReportedAndDefaultsStand) {
    // The fault sits right after a secret; the report must not quote it.
    std::string bad = std::string(R"({"server": {"key": "deadbeefdeadbeefdeadbeefdeadbeef" ,, "retries": 9}})");
    // A parse failure drops the whole file, so retries stays 3 and does not become 9.
    EXPECT_FALSE(settings_.LoadUserText(bad, "user.json"));
    EXPECT_TRUE(Reported("user.json"));
    EXPECT_EQ(settings_.GetInt("server.retries"), 3);
    EXPECT_EQ(settings_.GetSecret("server.key").Reveal(), kKeyValue);
    ExpectSecretNeverShown("deadbeefdeadbeefdeadbeefdeadbeef");
}

TEST_F(SettingsTest, UserFileThatIsNotAnObjectIsIgnored) {
    EXPECT_FALSE(settings_.LoadUserText("[1, 2]", "user.json"));
    EXPECT_TRUE(Reported("must hold a JSON object"));
    EXPECT_EQ(settings_.GetInt("level"), 7);
}

TEST_F(SettingsTest, WrongKindInUserFileKeepsTheShippedValue) {
    // True because the file as a whole was read; wrong entries are refused one by one.
    ASSERT_TRUE(settings_.LoadUserText(R"({"level": "high", "ads": {"loaded": 1, "outcome": "fail"}})", "user"));
    EXPECT_EQ(settings_.GetInt("level"), 7);
    EXPECT_TRUE(settings_.GetBool("ads.loaded"));
    EXPECT_EQ(settings_.GetString("ads.outcome"), "fail");  // the good entry still lands
    EXPECT_TRUE(Reported("\"level\""));
    EXPECT_TRUE(Reported("\"ads.loaded\""));
}

TEST_F(SettingsTest, OverrideTextIsConvertedToTheShippedKind) {
    struct Case {
        const char* key;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {{"level", "12", true},          {"level", "+12", true},        {"level", "12.5", false},
                          {"level", "", false},           {"level", "0x10", false},      {"ads.loaded", "off", true},
                          {"ads.loaded", "2", false},     {"ads.duration", "1e1", true}, {"ads.duration", "nan", false},
                          {"ads.duration", "inf", false}, {"ads.outcome", "", true}};
    for (const Case& c : cases) {
        // Cleared for each case, and the refusals for level are still expected to report each
        // time: the once-per-key rule for reads does not hold for overrides.
        errors_.clear();
        EXPECT_EQ(settings_.ApplyOverride(c.key, c.text, core::SettingSource::Environment), c.accepted)
            << c.key << "=" << c.text;
        EXPECT_EQ(errors_.empty(), c.accepted) << c.key << "=" << c.text;
    }
    EXPECT_EQ(settings_.GetInt("level"), 12);
    // The fallback is true, so false can only be the stored value of off.
    EXPECT_FALSE(settings_.GetBool("ads.loaded", true));
    EXPECT_EQ(settings_.GetFloat("ads.duration"), 10.0f);
}

// The user's file, the environment and --set follow one rule: only shipped keys,
// each with its shipped kind; anything else is one report and changes nothing.
TEST_F(SettingsTest, OneRuleForEveryLayerOverTheShippedFile) {
    enum class Layer { UserFile, Environment, CommandLine };
    struct Case {
        const char* name;
        Layer layer;
        // For an environment case this is the variable's name, not the dotted path, since that is
        // what the report quotes.
        const char* key;   ///< the key named by the refused entry
        std::string text;  ///< the user file, or the override's value
    };
    const Case cases[] = {
        {"FileUnknownKey", Layer::UserFile, "server.level", R"({"server": {"level": 3}})"},
        {"FileUnknownTree", Layer::UserFile, "debug", R"({"debug": {"a": {"b": 1}, "c": 2}})"},
        {"FileObjectForAPlainValue", Layer::UserFile, "level", R"({"level": {"high": 9}})"},
        {"FilePlainValueForAnObject", Layer::UserFile, "server", R"({"server": "x"})"},
        {"FileWrongKind", Layer::UserFile, "server.retries", R"({"server": {"retries": "many"}})"},
        {"EnvironmentUnknownKey", Layer::Environment, "TANK_SETTING_DEBUG_LEVEL", "3"},
        {"SetUnknownKey", Layer::CommandLine, "debug.level", "3"},
        {"SetWrongKind", Layer::CommandLine, "server.retries", "many"},
    };
    for (const Case& c : cases) {
        errors_.clear();
        // SetUp asserts that no error is captured, so the clear must come first; loading the
        // shipped text again gives each case the same start.
        SetUp();
        const std::string before = settings_.Describe();
        switch (c.layer) {
            case Layer::UserFile:
                // A file with a refused entry still counts as loaded, while a refused override
                // returns false below.
                EXPECT_TRUE(settings_.LoadUserText(c.text, "user.json")) << c.name;
                break;
            case Layer::Environment:
                settings_.ApplyEnvironment({{c.key, c.text}});
                break;
            case Layer::CommandLine:
                EXPECT_FALSE(settings_.ApplyOverride(c.key, c.text, core::SettingSource::CommandLine)) << c.name;
                break;
        }
        // One report even for FileUnknownTree: it names debug as a whole, not debug.a.b and
        // debug.c apart.
        ASSERT_EQ(errors_.size(), 1u) << c.name;
        EXPECT_NE(errors_[0].find(c.key), std::string::npos) << c.name << ": " << errors_[0];
        EXPECT_EQ(settings_.Describe(), before) << c.name << ": a refused entry changes nothing";
        EXPECT_FALSE(settings_.Has("debug.level")) << c.name;
    }
}

TEST_F(SettingsTest, DeepUserFileIsOneReportAndTheShippedValuesStand) {
    // Twenty thousand levels used to exhaust the stack in the walk over the tree.
    std::string deep = R"({"server": {"retries": 9}, "x": )" + std::string(20000, '[') + std::string(20000, ']') + "}";
    EXPECT_FALSE(settings_.LoadUserText(deep, "user.json"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("user.json nests deeper than 256 levels"), std::string::npos) << errors_[0];
    // The 9 stands before the deep part in the text and still must not land.
    EXPECT_EQ(settings_.GetInt("server.retries"), 3);
    std::string deepObjects;
    for (int i = 0; i < 20000; ++i) deepObjects += R"({"a":)";
    // The braces are closed, so the text is well formed and depth alone is the reason to refuse
    // it.
    deepObjects += "1" + std::string(20000, '}');
    errors_.clear();
    EXPECT_FALSE(settings_.LoadUserText(deepObjects, "user.json"));
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(SettingsTest, NestedShippedObjectsStillMerge) {
    core::Settings s;
    ASSERT_TRUE(s.LoadShipped(R"({"a": {"b": {"c": {"d": 1}}, "e": 2}})", "shipped"));
    ASSERT_TRUE(s.LoadUserText(R"({"a": {"b": {"c": {"d": 5}}}})", "user"));
    // Only the leaf named by the user text changes; a.e, two levels further up, keeps its 2.
    EXPECT_EQ(s.GetInt("a.b.c.d"), 5);
    EXPECT_EQ(s.GetInt("a.e"), 2);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsTest, EnvironmentVariableMatchingNothingIsReported) {
    // Only names with the TANK_SETTING_ prefix are held to the shipped keys; HOME passes without a
    // report.
    settings_.ApplyEnvironment({{"TANK_SETTING_LEVLE", "3"}, {"HOME", "/x"}});
    EXPECT_TRUE(Reported("TANK_SETTING_LEVLE"));
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(settings_.GetInt("level"), 7);
}

TEST(SettingsNamesTest, EnvironmentNames) {
    // Letters go to upper case and each byte that is not a letter or digit becomes an underscore:
    // the two-byte last letter of the fourth name gives two. Different keys can share a name, as
    // a-b and a.b would, so a variable cannot be turned back into its key.
    EXPECT_EQ(core::SettingEnvironmentName("Config_Android.SERVER_URL"), "TANK_SETTING_CONFIG_ANDROID_SERVER_URL");
    EXPECT_EQ(core::SettingEnvironmentName("adSimulation.durationSeconds"),
              "TANK_SETTING_ADSIMULATION_DURATIONSECONDS");
    EXPECT_EQ(core::SettingEnvironmentName("a-b c"), "TANK_SETTING_A_B_C");
    EXPECT_EQ(core::SettingEnvironmentName("caf\xc3\xa9"), "TANK_SETTING_CAF__");
}

TEST_F(SettingsTest, SecretsAreReadOnlyThroughGetSecretAndNeverShown) {
    core::Secret key = settings_.GetSecret("server.key");
    EXPECT_EQ(key.Reveal(), kKeyValue);
    std::ostringstream out;
    // Streaming and core::Str both print a placeholder; Reveal is the one call here that gives the
    // value.
    out << key;
    EXPECT_EQ(out.str(), "<secret>");
    EXPECT_EQ(core::Str("key=", key), "key=<secret>");
    EXPECT_TRUE(settings_.IsSecret("server.key"));
    EXPECT_NE(settings_.Describe().find("server.key = <secret> (shipped)"), std::string::npos);
    EXPECT_NE(settings_.Describe().find("server.retries = 3 (shipped)"), std::string::npos);

    // A non-secret key does not come out through GetSecret either.
    EXPECT_TRUE(settings_.GetSecret("server.url").Empty());
    EXPECT_TRUE(Reported("server.url"));
    ExpectSecretNeverShown();
}

TEST_F(SettingsTest, OverriddenSecretStaysHidden) {
    const std::string replaced = "ffffeeeeddddccccbbbbaaaa99998888";
    settings_.ApplyEnvironment({{"TANK_SETTING_SERVER_KEY", replaced}});
    EXPECT_EQ(settings_.GetSecret("server.key").Reveal(), replaced);
    (void)settings_.GetString("server.key");
    // The GetString call above is refused and reported, which gives the search an error line that
    // could have quoted the value.
    ExpectSecretNeverShown(replaced);
    EXPECT_EQ(settings_.Describe().find(replaced), std::string::npos);
}

TEST_F(SettingsTest, UserFileCannotUnmarkASecret) {
    ASSERT_TRUE(settings_.LoadUserText(R"({"secretKeys": [], "server": {"url": "https://x"}})", "user"));
    // The list in the user text is passed over without a report, and server.key stays secret.
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(settings_.IsSecret("server.key"));
    EXPECT_EQ(settings_.GetString("server.url"), "https://x");
}

TEST_F(SettingsTest, RealTooLargeForAFloatFallsBack) {
    settings_.ApplyOverride("ads.duration", "1e300", core::SettingSource::CommandLine);
    // The override is kept as a double, where 1e300 fits; a float ends near 3.4e38, so only this
    // read falls back.
    EXPECT_EQ(settings_.GetFloat("ads.duration", 2.0f), 2.0f);
    EXPECT_TRUE(Reported("too large"));
    EXPECT_EQ(settings_.GetDouble("ads.duration"), 1e300);
}

TEST_F(SettingsTest, MissingUserFileIsFine) {
    // A user file is optional: its absence counts as success, unlike a file that does not parse.
    EXPECT_TRUE(settings_.LoadUserFile("/nonexistent/tank-arena/settings.json"));
    EXPECT_TRUE(errors_.empty());
}

TEST(SettingsPathTest, UserSettingsFileFollowsTheConfigFolderRules) {
    struct Case {
        // nullopt is an unset variable, as opposed to one set to an empty text.
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/tank-arena/settings.json"},
        {"relative/cfg", "/home/p", "/home/p/.config/tank-arena/settings.json"},  // relative XDG paths are ignored
        {"", "/home/p", "/home/p/.config/tank-arena/settings.json"},
        {std::nullopt, "/home/p", "/home/p/.config/tank-arena/settings.json"},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        core::EnvLookup env = [&c](std::string_view name) -> std::optional<std::string> {
            if (name == "XDG_CONFIG_HOME") return c.xdg;
            if (name == "HOME") return c.home;
            return std::nullopt;
        };
        auto got = core::UserSettingsFile(env);
        if (c.expected)
            EXPECT_EQ(got, std::filesystem::path(*c.expected));
        else
            EXPECT_FALSE(got.has_value());
    }
}

// Runs the full load against a temporary config folder, so that a settings file of the person
// running the tests is not read.
class StandardLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tank-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "tank-arena");
        core::ErrorChannel::SetSink([this](std::string_view line) { errors_.emplace_back(line); });
    }
    void TearDown() override {
        core::ErrorChannel::ResetSink();
        std::filesystem::remove_all(dir_);
    }
    core::EnvLookup Env() const {
        // Only the config folder is answered; HOME counts as unset. The lambda holds this, so it
        // must not outlive the fixture.
        return [this](std::string_view name) -> std::optional<std::string> {
            if (name == "XDG_CONFIG_HOME") return dir_.string();
            return std::nullopt;
        };
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the load.
    void WriteUserFile(const std::string& text) { std::ofstream(dir_ / "tank-arena" / "settings.json") << text; }

    std::filesystem::path dir_;
    std::vector<std::string> errors_;
};

TEST_F(StandardLoadTest, ShippedFileLoadsCleanlyWithTheGamesEntries) {
    core::Settings s = core::Settings::LoadStandard({}, Env(), {});
    // front() is reached only when the check fails, and then the list is not empty.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(s.GetString("Config_Android.SERVER_URL", "x"), "");
    EXPECT_EQ(s.GetString("Config_IOS.UPLTV_REWARD_ID"), "vexor_reward");
    EXPECT_EQ(s.GetSecret("Config_Android.APP_KEY").Reveal().size(), 32u);
    EXPECT_TRUE(s.IsSecret("Config_IOS.APP_KEY"));
    for (const char* key : {"flowLog.eventServerUrl", "JxConst.BaseAnalyticsUrl", "store.pageUrl", "share.link"})
        EXPECT_EQ(s.GetString(key, "x"), "") << key << ": every address ships empty (feature off)";
    EXPECT_EQ(s.Describe().find(s.GetSecret("Config_Android.APP_KEY").Reveal()), std::string::npos);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StandardLoadTest, AllLayersInOrder) {
    WriteUserFile(R"({"store": {"pageUrl": "https://user"}, "share": {"link": "https://user-share"},
                      "adSimulation": {"durationSeconds": 5}})");
    // The arguments are command-line overrides, the lookup that finds the user file, and
    // environment entries. durationSeconds is 5 in the file and 7 in the environment, but the
    // first argument wins with 0.5.
    core::Settings s = core::Settings::LoadStandard(
        {{"adSimulation.durationSeconds", "0.5"}}, Env(),
        {{"TANK_SETTING_SHARE_LINK", "https://env-share"}, {"TANK_SETTING_ADSIMULATION_DURATIONSECONDS", "7"}});
    EXPECT_EQ(s.GetString("store.pageUrl"), "https://user");
    EXPECT_EQ(s.GetString("share.link"), "https://env-share");
    EXPECT_EQ(s.GetFloat("adSimulation.durationSeconds"), 0.5f);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StandardLoadTest, MalformedUserFileLeavesTheShippedDefaults) {
    // Cut off after the colon, so it does not parse. The load goes on without this layer and
    // leaves one report.
    WriteUserFile("{ \"store\": ");
    core::Settings s = core::Settings::LoadStandard({}, Env(), {});
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("settings.json is not valid JSON"), std::string::npos) << errors_[0];
    EXPECT_EQ(s.GetString("Config_Android.UPLTV_INTER_ID"), "vexor_inter");
}

}  // namespace

// Device facts: language from the locale, folders, the logical screen and the URL opener.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "platform/core/AssetPaths.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"

namespace {

using core::SystemLanguage;

// Drives core::Device and its helper functions with an invented environment, so results do not
// depend on the machine's locale or home folder. FakeEnv moves a map into a lookup that tells a
// missing variable (no value) from an empty one, a difference the language rules are tested on.
// URL tests swap the process launcher for a recorder, and SpawnTest then uses the real one with a
// script in place of xdg-open. The error sink, PATH and the asset roots are shared by the whole
// process, so tests that change them put them back.
core::EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

struct LocaleCase {
    const char* locale;
    SystemLanguage language;
    // The expected language tag, which can be more exact than the enum value: "sr_RS@latin" maps
    // to Unknown but still yields "sr-RS".
    const char* tag;
};

class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, MapsToLanguageAndTag) {
    const LocaleCase& c = GetParam();
    core::LanguageInfo info = core::LanguageFromLocale(c.locale);
    EXPECT_EQ(info.language, c.language) << c.locale << " -> " << core::LanguageName(info.language);
    EXPECT_EQ(info.tag, c.tag) << c.locale;
}

// The encoding after "." and the modifier after "@" are dropped, and "_" becomes "-": "de_DE@euro"
// gives "de-DE". For Chinese the region picks the script, with CN and SG simplified, TW and HK
// traditional, and a bare "zh" left as plain Chinese. Input with no usable language code, such as
// "" or "12_34", gets the tag "und".
INSTANTIATE_TEST_SUITE_P(Cases, LocaleTest,
                         ::testing::Values(LocaleCase{"en_US.UTF-8", SystemLanguage::English, "en-US"},
                                           LocaleCase{"C", SystemLanguage::English, "en"},
                                           LocaleCase{"POSIX", SystemLanguage::English, "en"},
                                           LocaleCase{"C.UTF-8", SystemLanguage::English, "en"},
                                           LocaleCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "zh-CN"},
                                           LocaleCase{"zh_SG", SystemLanguage::ChineseSimplified, "zh-SG"},
                                           LocaleCase{"zh_TW.Big5", SystemLanguage::ChineseTraditional, "zh-TW"},
                                           LocaleCase{"zh_HK.UTF-8", SystemLanguage::ChineseTraditional, "zh-HK"},
                                           LocaleCase{"zh", SystemLanguage::Chinese, "zh"},
                                           LocaleCase{"pt_BR.UTF-8", SystemLanguage::Portuguese, "pt-BR"},
                                           LocaleCase{"de_DE@euro", SystemLanguage::German, "de-DE"},
                                           LocaleCase{"sr_RS@latin", SystemLanguage::Unknown, "sr-RS"},
                                           LocaleCase{"nb_NO.UTF-8", SystemLanguage::Norwegian, "nb-NO"},
                                           LocaleCase{"ar_EG.UTF-8", SystemLanguage::Arabic, "ar-EG"},
                                           LocaleCase{"th_TH.UTF-8", SystemLanguage::Thai, "th-TH"},
                                           LocaleCase{"vi", SystemLanguage::Vietnamese, "vi"},
                                           LocaleCase{"", SystemLanguage::Unknown, "und"},
                                           LocaleCase{"12_34", SystemLanguage::Unknown, "und"}));

struct DetectCase {
    std::map<std::string, std::string> env;
    SystemLanguage expected;
};

TEST(DeviceTest, LanguageVariablesInPrecedenceOrder) {
    // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. LANGUAGE may hold a colon-separated list:
    // in "xx:ru_RU" the entry "xx" matches no known language, so the search moves on and finds
    // Russian before LC_ALL is looked at.
    const DetectCase cases[] = {
        {{}, SystemLanguage::Unknown},
        {{{"LANG", "fr_FR.UTF-8"}}, SystemLanguage::French},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, SystemLanguage::Japanese},
        {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "ja_JP"}, {"LC_ALL", "ko_KR"}}, SystemLanguage::Korean},
        {{{"LC_ALL", "ko_KR"}, {"LANGUAGE", "sv:en"}}, SystemLanguage::Swedish},
        {{{"LC_ALL", "ko_KR"}, {"LANGUAGE", "xx:ru_RU"}}, SystemLanguage::Russian},  // first known entry
        {{{"LC_ALL", ""}, {"LANG", "tr_TR.UTF-8"}}, SystemLanguage::Turkish},        // empty means unset
        {{{"LANGUAGE", ""}, {"LANG", "da_DK"}}, SystemLanguage::Danish},
    };
    for (const DetectCase& c : cases) {
        EXPECT_EQ(core::DetectSystemLanguage(FakeEnv(c.env)).language, c.expected);
    }
    // The same lookup passed to a Device must give the same kind of answer through its accessors.
    core::Device device(FakeEnv({{"LANG", "zh_TW.UTF-8"}}));
    EXPECT_EQ(device.Language(), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(device.LanguageTag(), "zh-TW");
}

struct UrlCase {
    const char* url;
    bool openable;
};

class UrlCheckTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlCheckTest, OnlyWebAndMailAddresses) {
    EXPECT_EQ(core::IsOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlCheckTest,
    ::testing::Values(UrlCase{"https://example.org/app?id=1", true}, UrlCase{"HTTP://example.org", true},
                      UrlCase{"mailto:team@example.org", true}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"market://details?id=x", false},
                      UrlCase{"ftp://host/x", false}, UrlCase{"--help", false}, UrlCase{"https:", false},
                      UrlCase{"https:///etc/passwd", false}, UrlCase{"mailto:", false}, UrlCase{"https://a/\nb", false},
                      UrlCase{"https://a/\x7f", false}, UrlCase{"", false}, UrlCase{"example.org", false}));

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is global and captures this fixture, so it must be removed before the fixture
        // is destroyed.
        core::ErrorChannel::SetSink([this](std::string_view line) { errors_.emplace_back(line); });
        device_.SetSpawner([this](const std::vector<std::string>& argv) {
            calls_.push_back(argv);
            // Read at the time of the call, so a test can change result_ after SetUp and get a
            // different launch outcome.
            return result_;
        });
    }
    void TearDown() override { core::ErrorChannel::ResetSink(); }

    core::Device device_{FakeEnv({})};
    std::vector<std::vector<std::string>> calls_;
    // Started, with no error code: the launch succeeds unless a test says otherwise.
    core::SpawnResult result_{true, 0};
    std::vector<std::string> errors_;
};

TEST_F(OpenUrlTest, ShellMetacharactersStayInOneArgument) {
    const std::string url = "https://example.org/a b?x=1;rm -rf ~&y=$(id)`id`|cat>/tmp/z 'q\"";
    EXPECT_EQ(device_.OpenUrl(url), core::UrlOutcome::Opened);
    ASSERT_EQ(calls_.size(), 1u);
    // The launcher gets a list of arguments, not a command string. Spaces, quotes and "$(id)"
    // therefore arrive inside the second element exactly as written.
    EXPECT_EQ(calls_[0], (std::vector<std::string>{"xdg-open", url}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(OpenUrlTest, OtherSchemesAreRefusedWithoutSpawning) {
    // The third entry begins with a dash, which an opener could read as an option, although it
    // contains a web address further on.
    for (const char* url : {"file:///etc/passwd", "javascript:x", "-e https://x", "sh -c 'x'"}) {
        EXPECT_EQ(device_.OpenUrl(url), core::UrlOutcome::Refused) << url;
    }
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(errors_.size(), 4u);
    // Refused addresses are recorded too, in the order they were asked for, so the list is a log
    // of requests and not of successes.
    ASSERT_EQ(device_.OpenedUrls().size(), 4u);
    EXPECT_EQ(device_.OpenedUrls()[0].url, "file:///etc/passwd");
}

TEST_F(OpenUrlTest, HeadlessRecordsAndReportsButOpensNothing) {
    device_.SetHeadless(true);
    // The address is a valid one, so the outcome comes from headless mode and not from the scheme
    // check.
    EXPECT_EQ(device_.OpenUrl("https://example.org/store"), core::UrlOutcome::Headless);
    EXPECT_TRUE(calls_.empty());
    ASSERT_EQ(device_.OpenedUrls().size(), 1u);
    EXPECT_EQ(device_.OpenedUrls()[0].outcome, core::UrlOutcome::Headless);
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(OpenUrlTest, MissingOpenerIsReported) {
    // ENOENT means that the program was not found and gets its own outcome; another errno, such as
    // EACCES, counts as a general failure. Each attempt reports one line, hence two in the end.
    result_ = {false, ENOENT};
    EXPECT_EQ(device_.OpenUrl("https://example.org"), core::UrlOutcome::NoOpener);
    result_ = {false, EACCES};
    EXPECT_EQ(device_.OpenUrl("https://example.org"), core::UrlOutcome::Failed);
    EXPECT_EQ(errors_.size(), 2u);
}

// The real spawner against a stand-in xdg-open on PATH that writes down its arguments.
class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test runs going on at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("tank-spawn-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        std::filesystem::path script = dir_ / "xdg-open";
        // The script writes the argument count and the first argument to "args.tmp" and then
        // renames it to "args". A rename within one folder happens in one step, so whoever sees
        // "args" finds both lines complete.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir_ / "args.tmp").string()
                              << "\"\nmv \"" << (dir_ / "args.tmp").string() << "\" \"" << (dir_ / "args").string()
                              << "\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The folder goes in front so that this xdg-open is found first; the old entries stay
        // because the script needs mv.
        setenv("PATH", (dir_.string() + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::string savedPath_;
};

TEST_F(SpawnTest, OpenerReceivesTheUrlAsOneUntouchedArgument) {
    const std::string url = "https://example.org/?q=$(touch pwned);`id`&x='1' \"2\" | >";
    // No SetSpawner call here, so the Device starts a real process.
    core::Device device(FakeEnv({}));
    ASSERT_EQ(device.OpenUrl(url), core::UrlOutcome::Opened);
    std::filesystem::path args = dir_ / "args";
    // The opener runs detached and OpenUrl does not wait for it to finish, so the test polls: 1000
    // tries of 10 ms, about ten seconds at the most.
    for (int i = 0; i < 1000 && !std::filesystem::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(args)) << "the stand-in opener never ran";
    std::ifstream in(args);
    std::string count;
    std::string first;
    std::getline(in, count);
    std::getline(in, first);
    EXPECT_EQ(count, "1");
    // The address holds no newline, so one getline reads all of it.
    EXPECT_EQ(first, url);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
    // Had a shell expanded "$(touch pwned)", the file would appear in the working directory, which
    // the new process inherits unless it is changed.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(SpawnTest, MissingProgramIsNotStarted) {
    core::SpawnResult r = core::SpawnDetached({"tank-arena-no-such-program"});
    EXPECT_FALSE(r.started);
    // The failure to run the program has to travel back to the caller as an errno value, even
    // though the process is detached.
    EXPECT_EQ(r.error, ENOENT);
}

TEST(DeviceTest, LogicalScreenDefaultsAndRefusesNonsense) {
    // An empty sink keeps the expected complaints about bad sizes out of the test output.
    core::ErrorChannel::SetSink([](std::string_view) {});
    core::Device device(FakeEnv({}));
    EXPECT_EQ(device.LogicalScreen(), (core::ScreenSize{1280, 720}));
    EXPECT_TRUE(device.SetLogicalScreen({2340, 1080}));
    EXPECT_FALSE(device.SetLogicalScreen({0, 1080}));
    EXPECT_FALSE(device.SetLogicalScreen({2340, -1}));
    // Both refused sizes leave the last good one in place; they neither reset it to 1280x720 nor
    // change one dimension alone.
    EXPECT_EQ(device.LogicalScreen(), (core::ScreenSize{2340, 1080}));
    core::ErrorChannel::ResetSink();
}

TEST(DeviceTest, PersistentDataFolderRules) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // XDG_DATA_HOME counts only when it is absolute. In the second row "rel" is passed over and
    // the path is built from HOME with ".local/share".
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/p"}}, "/data/tank-arena"},
        {{{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}}, "/home/p/.local/share/tank-arena"},
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/tank-arena"},
    };
    for (const Case& c : cases) {
        core::Device device(FakeEnv(c.env));
        EXPECT_EQ(device.PersistentDataPath(), std::filesystem::path(c.expected));
    }
    core::Device device(FakeEnv({{"XDG_DATA_HOME", "/data"}}));
    device.SetDataDirOverride(std::filesystem::path("/tmp/run1"));
    // An override is taken as the complete folder; "tank-arena" is not added to it as it is to the
    // environment's paths.
    EXPECT_EQ(device.PersistentDataPath(), std::filesystem::path("/tmp/run1"));
    device.SetDataDirOverride(std::filesystem::path("rel/dir"));
    // Only absoluteness is checked, because the full path depends on where the test is run.
    EXPECT_TRUE(device.PersistentDataPath().is_absolute());
    device.SetDataDirOverride(std::nullopt);
    EXPECT_EQ(device.PersistentDataPath(), std::filesystem::path("/data/tank-arena"));
}

TEST(DeviceTest, EnsurePersistentDataPathCreatesOrReports) {
    std::filesystem::path base = std::filesystem::temp_directory_path() / ("tank-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base);
    std::vector<std::string> errors;
    core::ErrorChannel::SetSink([&errors](std::string_view line) { errors.emplace_back(line); });
    core::Device device(FakeEnv({{"XDG_DATA_HOME", base.string()}}));
    EXPECT_TRUE(device.EnsurePersistentDataPath());
    EXPECT_TRUE(std::filesystem::is_directory(base / "tank-arena"));
    std::ofstream(base / "file") << "x";
    // "file" is a regular file, so no folder can be made below it. That fails for every user,
    // while a test based on permissions would pass for root.
    device.SetDataDirOverride(base / "file" / "below");
    EXPECT_FALSE(device.EnsurePersistentDataPath());
    // One line in total, so the successful call above reported nothing.
    EXPECT_EQ(errors.size(), 1u);
    core::ErrorChannel::ResetSink();
    std::filesystem::remove_all(base);
}

TEST(DeviceTest, StreamingAssetsLiveUnderTheAssetRoots) {
    // The roots are global state, kept here and set again at the end for the tests that follow.
    std::vector<std::filesystem::path> saved = core::AssetRoots();
    std::filesystem::path base = std::filesystem::temp_directory_path() / ("tank-roots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base / "a");
    std::filesystem::create_directories(base / "b" / "StreamingAssets");
    core::SetAssetRoots({base / "a", base / "b"});
    core::Device device(FakeEnv({}));
    // Root "a" comes first but has no StreamingAssets folder, so the first root that does have one
    // is chosen.
    EXPECT_EQ(device.StreamingAssetsPath(), base / "b" / "StreamingAssets");
    std::filesystem::remove_all(base / "b");
    // With "b" gone, no root has the folder, and the answer falls back to the first root even
    // though that path does not exist. The same Device gives the new answer, so the disk is looked
    // at on each call.
    EXPECT_EQ(device.StreamingAssetsPath(), base / "a" / "StreamingAssets");
    core::SetAssetRoots(saved);
    std::filesystem::remove_all(base);
}

}  // namespace

// Player preferences: typed get with default, set, has, delete, kept across a reopen.
#include "SaveFixture.h"
#include "platform/save/PlayerPrefs.h"

namespace {

using PlayerPrefsTest = test::SaveFixture;

// Exercises the preferences through the save fixture, which opens a fresh file for each test and
// collects reported errors. Typed values go in through the setters and come back through getters
// that take a default, in one test after closing and reopening the file. Other tests cover absent
// keys, mismatched types, deletion, and the separation from the values kept by SaveFile in the
// same storage.
TEST_F(PlayerPrefsTest, ValuesSurviveAReopen) {
    Prefs().SetInt("IsRate", 1);
    Prefs().SetFloat("musicVolume", 0.35f);
    Prefs().SetString("LastShowRateTime", "1766841876");
    Prefs().SetString("JxAnalyticsID", "");
    Prefs().Save();
    Reopen();
    EXPECT_EQ(Prefs().GetInt("IsRate"), 1);
    // The default differs from the stored number, so a lost value cannot pass as a kept one.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("musicVolume", 1.0f), 0.35f);
    EXPECT_EQ(Prefs().GetString("LastShowRateTime"), "1766841876");
    EXPECT_TRUE(Prefs().HasKey("JxAnalyticsID")) << "an empty text is a value";
    EXPECT_EQ(Prefs().GetString("JxAnalyticsID", "x"), "");
}

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefault) {
    EXPECT_EQ(Prefs().GetInt("flowlaunchTimes"), 0);
    EXPECT_EQ(Prefs().GetInt("Jx_Current_Awake", 1), 1);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("effectVolume", 1.0f), 1.0f);
    EXPECT_EQ(Prefs().GetString("Channel", "NO"), "NO");
    EXPECT_FALSE(Prefs().HasKey("Channel"));
    EXPECT_TRUE(TakeErrors().empty());
}

// Nothing is converted: the text "0" is not parsed and 2.0 is not taken as the int 2. Each of the
// three mismatched reads reports one error, unlike a read of a missing key.
TEST_F(PlayerPrefsTest, AnotherTypeGivesTheDefault) {
    Prefs().SetString("HaoPing", "0");
    Prefs().SetFloat("vol", 2.0f);
    EXPECT_EQ(Prefs().GetInt("HaoPing", 7), 7);
    EXPECT_EQ(Prefs().GetInt("vol", 7), 7);
    EXPECT_EQ(Prefs().GetString("vol", "d"), "d");
    EXPECT_EQ(TakeErrors().size(), 3u);
}

TEST_F(PlayerPrefsTest, SetReplacesDeleteRemoves) {
    Prefs().SetInt("Jx_Current_Awake", 1);
    Prefs().SetInt("Jx_Current_Awake", 0);
    EXPECT_EQ(Prefs().GetInt("Jx_Current_Awake", 5), 0);
    Prefs().DeleteKey("Jx_Current_Awake");
    EXPECT_FALSE(Prefs().HasKey("Jx_Current_Awake"));
    Prefs().SetInt("a", 1);
    Prefs().SetInt("b", 2);
    Prefs().DeleteAll();
    EXPECT_FALSE(Prefs().HasKey("a"));
    EXPECT_FALSE(Prefs().HasKey("b"));
}

// The same key holds 3 as a preference and 9 as a saved value, and clearing the preferences leaves
// the 9 in place.
TEST_F(PlayerPrefsTest, PreferencesAndSavedValuesDoNotMix) {
    Prefs().SetInt("gameCount", 3);
    ASSERT_TRUE(Values().Save("gameCount", 9));
    EXPECT_EQ(Prefs().GetInt("gameCount"), 3);
    EXPECT_EQ(Values().Load("gameCount", 0), 9);
    Prefs().DeleteAll();
    EXPECT_TRUE(Values().Exists("gameCount"));
}

}  // namespace

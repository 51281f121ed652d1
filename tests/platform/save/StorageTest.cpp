// Where the save file lives: the XDG data folder, its fallback and the override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/TempDir.h"
#include "platform/save/Storage.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once the variable is changed. A null value removes the variable for the lifetime of the
    // object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that was not set before is removed again, not left as an empty text.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderTest, FollowsXdgThenHome) {
    // Clears any override, which would otherwise win over the environment.
    save::ResetDataFolder();
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(save::DataFolder(), std::filesystem::path("/data/xdg/tank-arena"));
    }
    {
        // The XDG rules require an absolute path, so a relative one is treated as if the variable
        // were not set.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(save::DataFolder(), std::filesystem::path("/home/player/.local/share/tank-arena"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(save::DataFolder(), std::filesystem::path("/home/player/.local/share/tank-arena"));
    }
}

TEST(DataFolderTest, OverrideWinsAndSharedStoreFollowsIt) {
    testing_support::TempDir a, b;
    save::SetDataFolder(a.path());
    EXPECT_EQ(save::DataFolder(), a.path());
    ASSERT_TRUE(save::Shared().Values().Save("MyCoin", 1));
    EXPECT_TRUE(std::filesystem::exists(a.path() / "save.db"));

    save::SetDataFolder(b.path());
    // Changing the folder is enough to make Shared open another file; the store is not closed by
    // hand in between.
    EXPECT_FALSE(save::Shared().Values().Exists("MyCoin")) << "the new folder has its own file";
    save::SetDataFolder(a.path());
    EXPECT_EQ(save::Shared().Values().Load("MyCoin", 0), 1);
    // Closes the store while its temporary folder still exists, since both folders are removed
    // when the test ends.
    save::CloseShared();
    save::ResetDataFolder();
}

TEST(DataFolderTest, MissingFoldersAreCreated) {
    testing_support::TempDir dir;
    save::SetDataFolder(dir.path() / "deep" / "er");
    save::Shared().Prefs().SetInt("x", 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "deep" / "er" / "save.db"));
    save::ResetDataFolder();
}

}  // namespace

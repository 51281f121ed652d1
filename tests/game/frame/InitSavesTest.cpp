// Start-up, focus loss and quit each reach the save file in one transaction;
// a save that cannot be written still starts the game with the stored profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/StartupReset.h"
#include "game/services/PlatformFactory.h"
#include "platform/save/Storage.h"
#include "support/EngineFixture.h"
#include "support/Unwritable.h"

namespace {

namespace fs = std::filesystem;

// Runs start-up, frames, focus changes and quit through the engine and judges them by what reaches
// the save database: one test counts commits, the other compares the bytes of the file. The
// constructor points the shared store at a data folder under the test's assets and only then do
// the tests open it. Closing the shared store makes the next access open the file again, so what
// is read afterwards comes from disk. The destructor gives back the folder permissions and resets
// the static start-up state for the next test.
class InitSavesTest : public testing_support::EngineTest {
protected:
    InitSavesTest() {
        RegisterGameFrameTypes();
        save::SetDataFolder(Folder());
        engine->CreateScene("menu", 0);
        Init::ResetForTests();
        PlatformFactory::SetInstance(std::make_unique<EditorPlatform>());
    }
    ~InitSavesTest() override {
        save::CloseShared();
        fs::permissions(Folder(), fs::perms::owner_all);
        startup_test::ResetStartup();
    }
    [[nodiscard]] fs::path Folder() const { return assets.path() / "data"; }
    [[nodiscard]] fs::path File() const { return Folder() / save::kSaveFileName; }
    static void MakeInit() { core::GameObject::Create("Init")->AddComponent<Init>(); }
    [[nodiscard]] long Lines(const std::string& fragment) const {
        return std::count_if(errors().begin(), errors().end(),
                             [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }
};

TEST_F(InitSavesTest, StartFocusLossAndQuitCommitOnceEach) {
    save::Database& db = save::Shared().Db();
    ASSERT_FALSE(db.InMemory());
    // The baseline is taken after the store is open, so commits made by opening it are left out of
    // the counts.
    const std::uint64_t opened = db.Commits();
    MakeInit();
    EXPECT_EQ(db.Commits(), opened + 1) << "a first start writes its keys in one transaction";
    Frames(1);
    EXPECT_EQ(db.Commits(), opened + 2) << "and the usage step of its first frame in one more";

    std::uint64_t before = db.Commits();
    engine->DeliverFocus(false);
    EXPECT_EQ(db.Commits(), before + 1) << "focus loss";
    engine->DeliverFocus(true);
    // Taken again because regaining focus may commit too; only the quit is to be measured.
    before = db.Commits();
    engine->DeliverQuit();
    EXPECT_EQ(db.Commits(), before + 1) << "quit";

    // One transaction still holds every key: a second start finds them.
    const std::vector<std::string> keys = save::Shared().Values().Keys();
    save::CloseShared();
    // The store was closed on the line above, so these keys are read from the file and not from
    // memory.
    EXPECT_EQ(save::Shared().Values().Keys(), keys);
    EXPECT_GT(keys.size(), 20u);
}

TEST_F(InitSavesTest, AReadOnlySaveStartsWithTheStoredProfile) {
    // What an earlier run left.
    save::SaveFile& stored = save::Shared().Values();
    ASSERT_TRUE(stored.Save(savekeys::kMyCoin, 4321));
    ASSERT_TRUE(stored.Save(savekeys::kMyGem, 55));
    // Closed before the file is copied into memory, so the snapshot holds both stored values and
    // the next open meets the new permissions.
    save::CloseShared();
    std::ifstream in(File(), std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};

    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // In octal, readable is 0444 and open is 0555; the assets folder gets 0755, so another user
    // can pass through it to the data folder.
    const fs::perms open = readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(assets.path(), open | fs::perms::owner_write);
    fs::permissions(File(), readable);
    // The folder loses its write bit as well, since a writable folder would still let new files be
    // made beside the save.
    fs::permissions(Folder(), open);
    {
        // The game's store opens as an ordinary player's would.
        testing_support::Unprivileged unprivileged;
        if (testing_support::Unprivileged::CanWrite(File()) || testing_support::Unprivileged::CanCreateIn(Folder()))
            GTEST_SKIP() << "files cannot be write-protected here";
        // The first access opens the store, so it must happen inside this block; the code below
        // goes on using the same open store.
        ASSERT_TRUE(save::Shared().Db().ReadOnly());
    }

    MakeInit();
    Frames(1);
    EXPECT_EQ(GlobalPersistanceData::Instance().MyCoin.Value(), 4321);
    EXPECT_EQ(GlobalPersistanceData::Instance().MyGem.Value(), 55);
    engine->DeliverFocus(false);
    engine->DeliverFocus(true);
    engine->DeliverQuit();
    // Focus loss and quit both ran their saves above, so one error line per failed write would
    // push either count past one.
    EXPECT_EQ(Lines("saving is off"), 1) << "said once";
    EXPECT_EQ(Lines("save:"), 1) << "and no save reports after it";

    save::CloseShared();
    fs::permissions(Folder(), fs::perms::owner_all);
    std::ifstream after(File(), std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(after), {}) == before) << "the file is never written";
    EXPECT_EQ(save::Shared().Values().Load(savekeys::kMyCoin, 0), 4321);
}

}  // namespace

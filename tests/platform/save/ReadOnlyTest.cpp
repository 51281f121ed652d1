// A save file that cannot be written is played from a copy in memory: the
// stored progress shows, saving is said to be off once, and the file stays
// exactly as it was.
#include <fstream>
#include <iterator>

#include "SaveFixture.h"
#include "support/Unwritable.h"

namespace {

namespace fs = std::filesystem;

// Builds a save file, closes it, takes away write permission from the file, its folder or both,
// and opens it again. The stored values must then be readable from a database in memory, with one
// error reported at opening and none for later writes. The raw bytes read before and after that
// run show that the file was left alone.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Case {
    const char* name;
    fs::perms file;
    fs::perms folder;
};

const fs::perms kReadable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const fs::perms kOpen = kReadable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// The middle row leaves the file writable by its owner but lets nothing be created beside it,
// where SQLite puts its -wal and -shm files. That counts as unwritable too.
const Case kCases[] = {
    {"read-only file", kReadable, fs::perms::all},
    {"read-only folder", fs::perms::owner_read | fs::perms::owner_write | kReadable | fs::perms::others_write, kOpen},
    {"both read-only", kReadable, kOpen},
};

class ReadOnlyTest : public test::SaveFixture {
protected:
    // A failed assertion or a skip can leave the folder write-protected, and then the temporary
    // folder could not be emptied when dir_ is destroyed.
    void TearDown() override {
        fs::permissions(dir_.path(), fs::perms::owner_all);
        SaveFixture::TearDown();
    }
};

TEST_F(ReadOnlyTest, AnUnwritableSaveKeepsTheStoredProgress) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        storage_.reset();
        // The round before may have left the folder read-only, which would make the removals
        // throw. Removing a name that does not exist is no error.
        fs::permissions(dir_.path(), fs::perms::owner_all);
        for (const char* name : {"save.db", "save.db-wal", "save.db-shm"}) fs::remove(dir_.path() / name);
        Reopen();
        ASSERT_TRUE(Values().Save("MyCoin", 1234));
        Prefs().SetString("playerName", "Ada");
        storage_.reset();  // closed cleanly: everything is in the main file
        const std::string before = Bytes(File());

        fs::permissions(File(), c.file);
        fs::permissions(dir_.path(), c.folder);
        {
            testing_support::Unprivileged unprivileged;
            // Both must succeed before the test is skipped, because the first row leaves the
            // folder writable and the second leaves the file writable. A skip leaves the whole
            // test, not just this row.
            if (testing_support::Unprivileged::CanWrite(File()) &&
                testing_support::Unprivileged::CanCreateIn(dir_.path()))
                GTEST_SKIP() << "files cannot be write-protected here";
            Reopen();
        }
        std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("saving is off"), std::string::npos) << errors[0];
        EXPECT_TRUE(Db().ReadOnly());
        EXPECT_TRUE(Db().InMemory());
        EXPECT_FALSE(Db().MovedAside().has_value());
        EXPECT_EQ(Values().Load("MyCoin", 0), 1234);
        EXPECT_EQ(Prefs().GetString("playerName"), "Ada");

        // The run goes on with what it changes, silently, and only in memory.
        {
            // The batch ends with this block, so the reads below come after its writes are
            // finished.
            save::Database::Batch batch(Db());
            ASSERT_TRUE(Values().Save("MyCoin", 1300));
            ASSERT_TRUE(Values().Save("MyGem", 7));
        }
        EXPECT_EQ(Values().Load("MyCoin", 0), 1300);
        EXPECT_TRUE(TakeErrors().empty());
        storage_.reset();

        fs::permissions(dir_.path(), fs::perms::owner_all);
        // Compared as a bool so that a failure does not print two whole database files.
        EXPECT_TRUE(Bytes(File()) == before) << "the file is never written";
        Reopen();
        EXPECT_FALSE(Db().ReadOnly());
        EXPECT_EQ(Values().Load("MyCoin", 0), 1234);
        EXPECT_FALSE(Values().Exists("MyGem"));
        EXPECT_TRUE(TakeErrors().empty());
    }
}

}  // namespace

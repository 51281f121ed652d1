// A damaged save file is moved aside and a fresh one started; a file that
// merely cannot be opened, or holds tables of an unknown shape, is never moved.
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "SaveFixture.h"
#include "platform/save/Database.h"

namespace {

// Damages, replaces or blocks the save file, opens it again and checks which of two answers
// follows. Damage leads to a renamed copy beside a fresh file on disk; an unknown table shape or
// an unusable folder leads to a run in memory with the disk left as it was. Tests that alter the
// file first reset storage_, so that no open connection works on it, then call Reopen and read the
// reports through TakeErrors. An empty file belongs to neither case and opens without a report.
class DamagedFileTest : public test::SaveFixture {
protected:
    void FillAndClose(int keys) {
        for (int i = 0; i < keys; ++i)
            ASSERT_TRUE(Values().Save("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26))));
        storage_.reset();  // closing checkpoints the log into the main file
    }
    void Overwrite(std::streamoff at, const std::string& bytes) {
        // Opening for both reading and writing keeps the rest of the file; writing alone would cut
        // it to nothing.
        std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::filesystem::path> Aside() {
        std::vector<std::filesystem::path> found;
        for (auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().starts_with("save.db.damaged-")) found.push_back(e.path());
        return found;
    }
    void ExpectFreshStartWithOneReport() {
        std::vector<std::string> errors = TakeErrors();
        // Exactly one report is expected, so a second one for the same damage fails here.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("moved aside"), std::string::npos) << errors[0];
        ASSERT_TRUE(Db().MovedAside().has_value());
        EXPECT_TRUE(std::filesystem::exists(*Db().MovedAside()));
        EXPECT_FALSE(Db().InMemory());
        EXPECT_TRUE(Values().Keys().empty());
        // The fresh file works and keeps what is saved from now on.
        ASSERT_TRUE(Values().Save("MyCoin", 5));
        Reopen();
        EXPECT_EQ(Values().Load("MyCoin", 0), 5);
        // The value describes the latest opening only: this one found a sound file, so it is empty
        // again.
        EXPECT_FALSE(Db().MovedAside().has_value());
    }
};

TEST_F(DamagedFileTest, FileThatIsNotADatabase) {
    storage_.reset();
    std::ofstream(File(), std::ios::binary) << "this is not a database, just some text that got here";
    Reopen();
    ExpectFreshStartWithOneReport();
    // The helper has opened the file once more by now, and there is still one copy, so a sound
    // file is not moved.
    ASSERT_EQ(Aside().size(), 1u);
    std::ifstream kept(Aside()[0]);
    std::string first;
    std::getline(kept, first);
    EXPECT_EQ(first.substr(0, 7), "this is") << "the damaged file is kept as it was, for a person to look at";
}

TEST_F(DamagedFileTest, PagesOverwrittenInTheMiddle) {
    // 300 values of 200 bytes are 60000 bytes, well over the three pages of 4096 the next check
    // asks for.
    FillAndClose(300);
    auto size = static_cast<std::streamoff>(std::filesystem::file_size(File()));
    ASSERT_GT(size, 3 * 4096);
    // Offset 8192 is the start of the third page. The header in the first page stays intact, so
    // the damage does not show from the header alone.
    Overwrite(2 * 4096, std::string(4096, '\x5a'));
    Reopen();
    ExpectFreshStartWithOneReport();
}

TEST_F(DamagedFileTest, TruncatedFile) {
    FillAndClose(300);
    // The header survives the cut but still speaks of the full number of pages.
    std::filesystem::resize_file(File(), std::filesystem::file_size(File()) / 2);
    Reopen();
    ExpectFreshStartWithOneReport();
}

// Tables of another shape may be a later version's: not ours to move aside or
// to write into.
TEST_F(DamagedFileTest, TablesOfAnUnknownShapeAreLeftAsTheyAre) {
    // The shapes differ by other columns, an extra column, a BLOB where text is expected, swapped
    // columns, and a view in place of a table. SQLite ignores ASCII case in table names, so
    // Save_Values takes the same name as save_values.
    const char* const kShapes[] = {
        "CREATE TABLE save_values (id INTEGER, payload BLOB)",
        "CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, changed INTEGER)",
        "CREATE TABLE player_prefs (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)",
        "CREATE TABLE Save_Values (value TEXT NOT NULL, key TEXT PRIMARY KEY NOT NULL)",
        "CREATE VIEW save_values AS SELECT 'k' AS key, 'v' AS value",
    };
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        storage_.reset();
        // Clears the file of the previous round, whose table would otherwise still be there.
        std::filesystem::remove(File());
        sqlite3* raw = nullptr;
        // Plain SQLite makes the file, so it holds this shape and nothing written by the storage
        // code.
        ASSERT_EQ(sqlite3_open(File().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, shape, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        std::ifstream in(File(), std::ios::binary);
        // The bytes are kept from before the reopening, to compare with at the end.
        const std::string before{std::istreambuf_iterator<char>(in), {}};

        Reopen();
        std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("shape this version does not know"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("left as it is"), std::string::npos) << errors[0];
        EXPECT_TRUE(Db().InMemory());
        EXPECT_FALSE(Db().MovedAside().has_value());
        EXPECT_TRUE(Aside().empty());
        EXPECT_TRUE(Values().Save("MyCoin", 5)) << "the run goes on in memory";
        // Closing comes before the comparison, so a write made on closing would be noticed too.
        storage_.reset();
        std::ifstream after(File(), std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(after), {}) == before) << "the file is unchanged";
    }
}

TEST_F(DamagedFileTest, SeveralDamagesKeepEveryCopy) {
    for (int round = 0; round < 3; ++round) {
        storage_.reset();
        // Opening for output empties the fresh file of the round before, so each round damages a
        // new one.
        std::ofstream(File(), std::ios::binary) << "garbage " << round << std::string(600, '#');
        Reopen();
        TakeErrors();
    }
    // Three quick rounds must give three different names, or a later copy would replace an earlier
    // one.
    EXPECT_EQ(Aside().size(), 3u);
}

TEST_F(DamagedFileTest, UnopenableFolderRunsInMemoryAndMovesNothing) {
    // A plain file stands where a folder is needed, so nothing can be created below it.
    std::filesystem::path blocker = dir_.path() / "blocker";
    std::ofstream(blocker) << "a file where the folder should be";
    // This database is separate from the fixture's own storage, which stays open and sound.
    std::unique_ptr<save::Database> db = save::Database::Open(blocker / "save.db");
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->InMemory());
    EXPECT_FALSE(db->MovedAside().has_value());
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("in memory"), std::string::npos) << errors[0];
    EXPECT_TRUE(db->Put(save::Table::Values, "k", "1"));
    EXPECT_EQ(db->Get(save::Table::Values, "k"), "1");
    std::ifstream in(blocker);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "a file where the folder should be");
}

TEST_F(DamagedFileTest, AnEmptyFileIsAnEmptySaveNotDamage) {
    storage_.reset();
    std::filesystem::remove(File());
    // Opening and closing the stream leaves a file of zero bytes, which SQLite accepts as an empty
    // database.
    std::ofstream(File(), std::ios::binary).close();
    Reopen();
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_FALSE(Db().MovedAside().has_value());
    EXPECT_TRUE(Values().Save("a", 1));
}

}  // namespace

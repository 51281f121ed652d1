// The SQLite file under the save store: one row per key, one transaction per
// write, recovery from a damaged file, a read-only file played from memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace save {

// The two tables of the file: the game's saved values and the player
// preferences. Table names are fixed; keys and values only ever travel as
// bound parameters.
enum class Table { Values, Preferences };

class Database {
public:
    // Opens or creates the file (and its folder). A file that is not a
    // database or fails its integrity check is renamed to
    // "<name>.damaged-YYYYMMDD-HHMMSS" (with its -wal and -shm files) and a
    // fresh one started. A file that can be read but not written (read-only
    // file or folder, locked by another program) is copied into memory: the
    // run plays with what it holds and keeps nothing (ReadOnly()). A file whose
    // tables have a shape this version does not know is left as it is and the
    // run starts empty in memory; so does a run whose file can neither be read
    // nor made. Each case is said once on the error channel.
    [[nodiscard]] static std::unique_ptr<Database> Open(const std::filesystem::path& file);
    // In memory from the start (tests, tools).
    [[nodiscard]] static std::unique_ptr<Database> OpenInMemory();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Nothing when missing; a read error is reported and also gives nothing.
    [[nodiscard]] std::optional<std::string> Get(Table table, std::string_view key);
    [[nodiscard]] bool Has(Table table, std::string_view key);
    // Each is one committed transaction (unless inside a Batch); false, and a
    // report, on failure.
    bool Put(Table table, std::string_view key, std::string_view value);
    bool Remove(Table table, std::string_view key);
    bool RemoveAll(Table table);
    [[nodiscard]] std::vector<std::string> Keys(Table table);  ///< sorted by key
    // Moves the write-ahead log into the main file. Commits are already
    // durable without it; this only keeps the log short.
    bool Checkpoint();

    // The file this store reads from; empty when it started in memory.
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }
    // Nothing saved in this run reaches a file.
    [[nodiscard]] bool InMemory() const { return inMemory_; }
    // Holds a copy of a save file that could not be written.
    [[nodiscard]] bool ReadOnly() const { return inMemory_ && !file_.empty(); }
    // Transactions committed since the store opened, a batch counting once;
    // on a file each is one sync.
    [[nodiscard]] std::uint64_t Commits() const { return commits_; }
    [[nodiscard]] const std::optional<std::filesystem::path>& MovedAside() const { return movedAside_; }

    // Groups several writes into one transaction (e.g. everything saved at
    // focus loss): all of them or none reach the file. Nested batches join the
    // outer one. Ends with commit when it goes out of scope.
    class Batch {
    public:
        explicit Batch(Database& db);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Database& db_;
    };

private:
    enum Statement { kGet, kPut, kRemove, kKeys, kRemoveAll, kStatementCount };

    Database() = default;
    bool Prepare(std::string& error, int& code);
    void CountCommits();
    sqlite3_stmt* Stmt(Table table, Statement which) const { return statements_[static_cast<int>(table)][which]; }
    bool Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
    void Report(std::string_view what, std::string_view key) const;
    bool Exec(const char* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[2][kStatementCount] = {};
    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
    int batchDepth_ = 0;
    bool inMemory_ = false;
    std::uint64_t commits_ = 0;
};

}  // namespace save

// SQLite connection, schema, statements and damaged-file recovery.
//
// Durability: write-ahead log with synchronous=FULL. Every commit is synced to
// the log before Put returns, so neither a killed process nor a power cut
// loses a committed key; the log is replayed at the next open. The cost, one
// sync per save, is small at the rate the game saves (user actions, focus
// loss). Where the file system cannot do WAL, SQLite keeps its rollback
// journal, which with FULL is just as safe.
#include "platform/save/Database.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/core/Log.h"

namespace save {
namespace {

const char* const kTableNames[2] = {"save_values", "player_prefs"};

enum class OpenOutcome { Ok, Damaged, Unavailable };

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// "<file>.damaged-<stamp>", with "-2", "-3"... if that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::string base = file.string() + ".damaged-" + Stamp();
    std::filesystem::path candidate = base;
    for (int n = 2; std::filesystem::exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// A default string_view has no data pointer, which SQLite would bind as NULL
// rather than as the empty text it is.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

bool Database::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Database::Prepare(std::string& error, int& code) {
    for (int t = 0; t < 2; ++t) {
        std::string name = kTableNames[t];
        std::string create = "CREATE TABLE IF NOT EXISTS " + name +
                             " (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
        const std::string sql[kStatementCount] = {
            "SELECT value FROM " + name + " WHERE key = ?1",
            "INSERT INTO " + name +
                " (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            "DELETE FROM " + name + " WHERE key = ?1",
            "SELECT key FROM " + name + " ORDER BY key",
            "DELETE FROM " + name,
        };
        code = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        for (int s = 0; s < kStatementCount; ++s) {
            code = sqlite3_prepare_v3(db_, sql[s].c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statements_[t][s], nullptr);
            if (code != SQLITE_OK) {
                error = sqlite3_errmsg(db_);
                return false;
            }
        }
    }
    return true;
}

std::unique_ptr<Database> Database::OpenInMemory() {
    std::unique_ptr<Database> db(new Database());
    std::string error;
    int code = 0;
    if (sqlite3_open_v2(":memory:", &db->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !db->Prepare(error, code))
        throw std::runtime_error("save: cannot create an in-memory database: " + error);
    return db;
}

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    // One attempt at opening the file as it is; classifies what went wrong.
    auto attempt = [&](std::unique_ptr<Database>& out, std::string& error) {
        out.reset(new Database());
        Database& d = *out;
        int code = sqlite3_open_v2(file.c_str(), &d.db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK) {
            error = d.db_ ? sqlite3_errmsg(d.db_) : sqlite3_errstr(code);
            return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
        }
        sqlite3_extended_result_codes(d.db_, 1);
        sqlite3_busy_timeout(d.db_, 3000);
        // The first statement is where a file that is not a database shows.
        code = sqlite3_exec(d.db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) code = sqlite3_exec(d.db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            error = sqlite3_errmsg(d.db_);
            return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
        }
        sqlite3_stmt* check = nullptr;
        code = sqlite3_prepare_v2(d.db_, "PRAGMA quick_check", -1, &check, nullptr);
        std::string verdict;
        if (code == SQLITE_OK) {
            code = sqlite3_step(check);
            if (code == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(check, 0);
                verdict = text ? reinterpret_cast<const char*>(text) : "";
                code = SQLITE_OK;
            }
        }
        sqlite3_finalize(check);
        if (code != SQLITE_OK) {
            error = sqlite3_errmsg(d.db_);
            return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
        }
        if (verdict != "ok") {
            error = "integrity check: " + verdict;
            return OpenOutcome::Damaged;
        }
        if (!d.Prepare(error, code)) {
            // Our tables in another shape are as unusable as damage; locks and
            // I/O errors are not the file's fault and must not move it.
            int primary = code & 0xff;
            return (IsDamage(code) || primary == SQLITE_ERROR) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
        }
        d.file_ = file;
        return OpenOutcome::Ok;
    };

    std::unique_ptr<Database> db;
    std::string error;
    OpenOutcome outcome = attempt(db, error);
    if (outcome == OpenOutcome::Damaged) {
        db.reset();
        std::filesystem::path aside = AsideName(file);
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            core::ErrorChannel::Report(core::Str("save: ", file.string(), " is damaged (", error,
                                                 ") and cannot be moved aside: ", ec.message()));
            outcome = OpenOutcome::Unavailable;
        } else {
            for (const char* side : {"-wal", "-shm"}) {
                std::filesystem::path sideFile = file.string() + side;
                if (std::filesystem::exists(sideFile, ec)) std::filesystem::rename(sideFile, aside.string() + side, ec);
            }
            core::ErrorChannel::Report(core::Str("save: ", file.string(), " is damaged (", error, "); moved aside to ",
                                                 aside.string(), " and a fresh save file started"));
            outcome = attempt(db, error);
            if (outcome == OpenOutcome::Ok) db->movedAside_ = aside;
        }
    }
    if (outcome != OpenOutcome::Ok) {
        core::ErrorChannel::Report(core::Str("save: cannot open ", file.string(), " (", error,
                                             "); saving in memory only, nothing of this run will be kept"));
        return OpenInMemory();
    }
    return db;
}

Database::~Database() {
    for (auto& table : statements_)
        for (sqlite3_stmt* stmt : table) sqlite3_finalize(stmt);
    if (db_) sqlite3_close(db_);
}

void Database::Report(std::string_view what, std::string_view key) const {
    core::ErrorChannel::Report(core::Str("save: ", what, " \"", key, "\" failed: ", sqlite3_errmsg(db_)));
}

bool Database::Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (code != SQLITE_DONE) {
        Report(what, key);
        return false;
    }
    return true;
}

std::optional<std::string> Database::Get(Table table, std::string_view key) {
    sqlite3_stmt* stmt = Stmt(table, kGet);
    BindText(stmt, 1, key);
    std::optional<std::string> value;
    int code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        value.emplace(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    } else if (code != SQLITE_DONE) {
        Report("reading", key);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return value;
}

bool Database::Has(Table table, std::string_view key) {
    return Get(table, key).has_value();
}

bool Database::Put(Table table, std::string_view key, std::string_view value) {
    sqlite3_stmt* stmt = Stmt(table, kPut);
    BindText(stmt, 1, key);
    BindText(stmt, 2, value);
    return Run(stmt, "saving", key);
}

bool Database::Remove(Table table, std::string_view key) {
    sqlite3_stmt* stmt = Stmt(table, kRemove);
    BindText(stmt, 1, key);
    return Run(stmt, "deleting", key);
}

bool Database::RemoveAll(Table table) {
    return Run(Stmt(table, kRemoveAll), "deleting all of", kTableNames[static_cast<int>(table)]);
}

std::vector<std::string> Database::Keys(Table table) {
    std::vector<std::string> keys;
    sqlite3_stmt* stmt = Stmt(table, kKeys);
    int code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    if (code != SQLITE_DONE) Report("listing keys of", kTableNames[static_cast<int>(table)]);
    sqlite3_reset(stmt);
    return keys;
}

bool Database::Checkpoint() {
    if (InMemory()) return true;
    return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

Database::Batch::Batch(Database& db) : db_(db) {
    if (db_.batchDepth_++ == 0 && !db_.Exec("BEGIN IMMEDIATE")) db_.Report("starting a batch", "");
}

Database::Batch::~Batch() {
    if (--db_.batchDepth_ == 0 && !db_.Exec("COMMIT")) {
        db_.Report("committing a batch", "");
        db_.Exec("ROLLBACK");
    }
}

}  // namespace save

// SQLite connection, schema, statements, damaged-file recovery and the
// in-memory copy of a file that cannot be written.
//
// Durability: write-ahead log with synchronous=FULL. Every commit is synced to
// the log before Put returns, so neither a killed process nor a power cut
// loses a committed key; the log is replayed at the next open. The cost is one
// sync per commit: single saves at user actions are cheap, and the start-up
// and focus-loss saves of many keys go through one Batch each. Where the file
// system cannot do WAL, SQLite keeps its rollback journal, which with FULL is
// just as safe.
#include "platform/save/Database.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/core/Log.h"

namespace save {
namespace {

const char* const kTableNames[2] = {"save_values", "player_prefs"};

// Unwritable: the file may be fine but this run cannot write it (read-only,
// locked, no room for its log); never a reason to move it.
enum class OpenOutcome { Ok, Damaged, UnknownShape, Unwritable };

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

OpenOutcome Classify(int code) {
    return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unwritable;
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

std::string Text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// The file as an SQLite URI path: everything but unreserved characters and
// '/' percent-encoded, so '?', '#' and '%' in folder names stay part of it.
std::string UriPath(const std::filesystem::path& file) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// SQLITE_OK and the verdict of "PRAGMA quick_check", or the code it failed with.
int QuickCheck(sqlite3* db, std::string& verdict) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
        if (code == SQLITE_ROW) {
            verdict = Text(check, 0);
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(check);
    return code;
}

// Our tables, where they exist, must be exactly (key TEXT PRIMARY KEY NOT
// NULL, value TEXT NOT NULL); anything else may be a later version's and is not
// ours to write into. Sets `unknown` to what was found instead; returns the
// code of a failed schema read.
int CheckShape(sqlite3* db, std::string& unknown) {
    for (const char* name : kTableNames) {
        sqlite3_stmt* stmt = nullptr;
        int code =
            sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", -1, &stmt, nullptr);
        if (code != SQLITE_OK) return code;
        BindText(stmt, 1, name);
        code = sqlite3_step(stmt);
        std::string type = code == SQLITE_ROW ? Text(stmt, 0) : "";
        sqlite3_finalize(stmt);
        if (code == SQLITE_DONE) continue;  // made when the statements are prepared
        if (code != SQLITE_ROW) return code;
        if (type != "table") {
            unknown = core::Str(name, " is a ", type, ", not a table");
            return SQLITE_OK;
        }

        code = sqlite3_prepare_v2(db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info(?1)", -1, &stmt,
                                  nullptr);
        if (code != SQLITE_OK) return code;
        BindText(stmt, 1, name);
        std::string columns;
        bool known = true;
        int count = 0;
        while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string column = Text(stmt, 0), declared = Text(stmt, 1);
            bool notNull = sqlite3_column_int(stmt, 2) != 0;
            int key = sqlite3_column_int(stmt, 3);
            bool expected = count == 0 ? (column == "key" && key == 1) : (count == 1 && column == "value" && key == 0);
            known = known && expected && declared == "TEXT" && notNull;
            columns += core::Str(count++ ? ", " : "", column, declared.empty() ? "" : " ", declared);
        }
        sqlite3_finalize(stmt);
        if (code != SQLITE_DONE) return code;
        if (!known || count != 2) {
            unknown = core::Str("table ", name, " has the columns (", columns, ")");
            return SQLITE_OK;
        }
    }
    return SQLITE_OK;
}

}  // namespace

bool Database::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Database::Prepare(std::string& error, int& code) {
    // Both tables in one transaction: a first start syncs once for them.
    std::string create = "BEGIN;";
    for (const char* name : kTableNames)
        create += core::Str("CREATE TABLE IF NOT EXISTS ", name,
                            " (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;");
    create += "COMMIT;";
    code = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    for (int t = 0; t < 2; ++t) {
        std::string name = kTableNames[t];
        const std::string sql[kStatementCount] = {
            "SELECT value FROM " + name + " WHERE key = ?1",
            "INSERT INTO " + name +
                " (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            "DELETE FROM " + name + " WHERE key = ?1",
            "SELECT key FROM " + name + " ORDER BY key",
            "DELETE FROM " + name,
        };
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

void Database::CountCommits() {
    commits_ = 0;
    sqlite3_commit_hook(
        db_,
        [](void* self) {
            ++static_cast<Database*>(self)->commits_;
            return 0;
        },
        this);
}

std::unique_ptr<Database> Database::OpenInMemory() {
    std::unique_ptr<Database> db(new Database());
    std::string error;
    int code = 0;
    if (sqlite3_open_v2(":memory:", &db->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !db->Prepare(error, code))
        throw std::runtime_error("save: cannot create an in-memory database: " + error);
    db->inMemory_ = true;
    db->CountCommits();
    return db;
}

namespace {

// The file opened for reading and writing, checked and probed for writing.
OpenOutcome OpenWritable(const std::filesystem::path& file, sqlite3*& db, std::string& error, std::string& unknown) {
    auto failed = [&](int code) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        return Classify(code);
    };
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return failed(code);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 3000);
    // SQLite falls back to reading alone when the file is write-protected.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = "the file is read-only";
        return OpenOutcome::Unwritable;
    }
    // Nothing is written before the file is known to be ours: the first
    // statement is where a file that is not a database shows.
    std::string verdict;
    code = QuickCheck(db, verdict);
    if (code != SQLITE_OK) return failed(code);
    if (verdict != "ok") {
        error = "integrity check: " + verdict;
        return OpenOutcome::Damaged;
    }
    code = CheckShape(db, unknown);
    if (code != SQLITE_OK) return failed(code);
    if (!unknown.empty()) return OpenOutcome::UnknownShape;
    code = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failed(code);
    // Taking the write lock is the probe: a read-only folder or a lock held
    // elsewhere shows here, before any key is trusted to the file.
    code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return failed(code);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return OpenOutcome::Ok;
}

// The file opened for reading alone and copied into `memory`. A WAL file
// whose folder is read-only can only be read as immutable, that is without a
// log left by a crash, which is then missing from the copy but not lost.
OpenOutcome CopyIntoMemory(const std::filesystem::path& file, sqlite3* memory, std::string& error,
                           std::string& unknown) {
    for (bool immutable : {false, true}) {
        sqlite3* source = nullptr;
        int code = immutable ? sqlite3_open_v2((UriPath(file) + "?immutable=1").c_str(), &source,
                                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                             : sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
        std::string verdict;
        if (code == SQLITE_OK) {
            sqlite3_busy_timeout(source, 3000);
            code = QuickCheck(source, verdict);
        }
        if (code == SQLITE_OK && verdict != "ok") {
            error = "integrity check: " + verdict;
            sqlite3_close(source);
            return OpenOutcome::Damaged;
        }
        if (code == SQLITE_OK) code = CheckShape(source, unknown);
        if (code == SQLITE_OK && !unknown.empty()) {
            sqlite3_close(source);
            return OpenOutcome::UnknownShape;
        }
        if (code == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(memory, "main", source, "main");
            code = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
            if (code == SQLITE_DONE) code = SQLITE_OK;
            if (backup) sqlite3_backup_finish(backup);
        }
        error = code == SQLITE_OK ? "" : source ? sqlite3_errmsg(source) : sqlite3_errstr(code);
        sqlite3_close(source);
        if (code == SQLITE_OK) return OpenOutcome::Ok;
        if (IsDamage(code)) return OpenOutcome::Damaged;
    }
    return OpenOutcome::Unwritable;
}

}  // namespace

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    std::unique_ptr<Database> db;
    std::string error, unknown;
    auto attempt = [&] {
        db.reset(new Database());
        error.clear();
        unknown.clear();
        OpenOutcome outcome = OpenWritable(file, db->db_, error, unknown);
        int code = 0;
        if (outcome == OpenOutcome::Ok && !db->Prepare(error, code)) outcome = Classify(code);
        return outcome;
    };

    OpenOutcome outcome = attempt();
    if (outcome == OpenOutcome::Damaged) {
        db.reset();
        std::filesystem::path aside = AsideName(file);
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            core::ErrorChannel::Report(core::Str("save: ", file.string(), " is damaged (", error,
                                                 ") and cannot be moved aside (", ec.message(),
                                                 "); saving in memory only, nothing of this run will be kept"));
            return OpenInMemory();
        }
        for (const char* side : {"-wal", "-shm"}) {
            std::filesystem::path sideFile = file.string() + side;
            if (std::filesystem::exists(sideFile, ec)) std::filesystem::rename(sideFile, aside.string() + side, ec);
        }
        core::ErrorChannel::Report(core::Str("save: ", file.string(), " is damaged (", error, "); moved aside to ",
                                             aside.string(), " and a fresh save file started"));
        outcome = attempt();
        if (outcome == OpenOutcome::Ok) db->movedAside_ = aside;
    }

    if (outcome == OpenOutcome::Unwritable && std::filesystem::exists(file, ec)) {
        // The player's progress is in there: play with it rather than with an
        // empty profile, and leave the file exactly as it is.
        std::string writeError = error;
        db.reset(new Database());
        unknown.clear();
        OpenOutcome read =
            sqlite3_open_v2(":memory:", &db->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK
                ? CopyIntoMemory(file, db->db_, error, unknown)
                : OpenOutcome::Unwritable;
        int code = 0;
        if (read == OpenOutcome::Ok && db->Prepare(error, code)) {
            db->file_ = file;
            db->inMemory_ = true;
            db->CountCommits();
            core::ErrorChannel::Report(core::Str("save: cannot write ", file.string(), " (", writeError,
                                                 "); playing with the progress it holds, but saving is off for "
                                                 "this run"));
            return db;
        }
        if (read == OpenOutcome::UnknownShape) outcome = OpenOutcome::UnknownShape;
        error = core::Str(writeError, "; reading it: ", error);
    }

    if (outcome == OpenOutcome::UnknownShape) {
        core::ErrorChannel::Report(core::Str("save: ", file.string(),
                                             " holds tables of a shape this version does not know (", unknown,
                                             "); the file is left as it is and nothing of this run will be kept"));
        return OpenInMemory();
    }
    if (outcome != OpenOutcome::Ok) {
        core::ErrorChannel::Report(core::Str("save: cannot open ", file.string(), " (", error,
                                             "); saving in memory only, nothing of this run will be kept"));
        return OpenInMemory();
    }
    db->file_ = file;
    db->CountCommits();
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

#include "platform/engine/SqliteStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace ah {
namespace {

constexpr int kBusyTimeoutMs = 100;  // another process holding the file: wait this long, then report

// The one table of the file. STRICT makes SQLite itself refuse anything but an integer value.
constexpr const char* kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && text != detail) text += std::string(": ") + detail;
    }
    return text;
}

// Codes that say the bytes of the file are not a store; anything else (permissions, locks, disk
// full, I/O) leaves the file alone.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A URI naming `path` for a read without locks: '%', '?' and '#' are escaped.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

// Runs one statement without results; returns the SQLite code.
int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace

std::string SqliteStore::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "autohaul").string();
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !home[0]) return (fs::current_path() / "autohaul-data").string();
    return (fs::path(home) / ".local" / "share" / "autohaul").string();
}

SqliteStore::SqliteStore(const std::string& dataDir) : path_((fs::path(dataDir) / kFileName).string()) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        closedReason_ = "cannot create the directory " + dataDir + ": " + ec.message();
        Log::Error("Settings store " + path_ + " is not available (" + closedReason_ +
                   "); starting from defaults, changes will not be saved");
        return;
    }
    std::string reason;
    const OpenResult result = TryOpen(reason);
    if (result == OpenResult::Ok) return;
    Close();
    values_.clear();
    if (result == OpenResult::Unavailable) {
        closedReason_ = reason;
        // Permissions rather than the file are at fault: keep the saved values readable.
        const int primary = lastCode_ & 0xff;
        const bool noAccess =
            primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
        std::string ignored;
        if (noAccess && fs::is_regular_file(path_, ec) && TryOpen(ignored, true) == OpenResult::Ok) {
            Close();
            Log::Error("Settings store " + path_ + " cannot be written (" + reason +
                       "); its values are read, changes will not be saved");
            return;
        }
        Close();
        values_.clear();
        Log::Error("Settings store " + path_ + " cannot be opened (" + reason +
                   "); starting from defaults, changes will not be saved");
        return;
    }
    std::string moveReason;
    if (!MoveAside(moveReason)) {
        closedReason_ = "the damaged file could not be moved aside";
        Log::Error("Settings store " + path_ + " is damaged (" + reason + ") and could not be moved aside (" +
                   moveReason + "); starting from defaults, changes will not be saved");
        return;
    }
    std::string again;
    if (TryOpen(again) != OpenResult::Ok) {
        Close();
        values_.clear();
        closedReason_ = again;
        Log::Error("Settings store " + path_ + " is damaged (" + reason + "); moved it to " + damagedCopy_ +
                   " but could not create a new one (" + again + "); changes will not be saved");
        return;
    }
    Log::Warning("Settings store " + path_ + " is damaged (" + reason + "); moved it to " + damagedCopy_ +
                 " and starting from defaults");
}

SqliteStore::~SqliteStore() {
    Close();
}

void SqliteStore::Close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteStore::OpenResult SqliteStore::TryOpen(std::string& reason, bool readOnlyCopy) {
    std::error_code ec;
    const auto status = fs::status(path_, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            reason = "not a regular file";
            return OpenResult::Unavailable;
        }
        // Every store this game writes holds at least its table; an empty file is a broken one.
        if (fs::file_size(path_, ec) == 0 && !ec) {
            reason = "empty file";
            return OpenResult::Damaged;
        }
    }

    // The read-only copy is for a file SQLite cannot even read normally (a WAL file in a read-only
    // directory has nowhere to put its index): "immutable" reads it without locks or index.
    int rc = readOnlyCopy
                 ? sqlite3_open_v2(ImmutableUri(path_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr)
                 : sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        reason = Describe(db_, code);
        lastCode_ = code;
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // quick_check reads every page: catches truncated and overwritten files that still open.
    sqlite3_stmt* st = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr)) != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(st);
    std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        reason = "integrity check failed: " + verdict;
        return OpenResult::Damaged;
    }

    // Schema: either nothing at all (a new file) or exactly our table.
    struct Column {
        std::string name, type;
        int pk;
    };
    std::vector<Column> columns;
    int objects = 0;
    if ((rc = sqlite3_prepare_v2(db_, "SELECT name, type, pk FROM pragma_table_info('settings')", -1, &st,
                                 nullptr)) != SQLITE_OK)
        return fail(rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        columns.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                           sqlite3_column_int(st, 2)});
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc);
    if (columns.empty()) {
        if ((rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &st, nullptr)) !=
            SQLITE_OK)
            return fail(rc);
        rc = sqlite3_step(st);
        objects = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return fail(rc);
        if (objects != 0) {
            reason = "wrong schema: no settings table";
            return OpenResult::Damaged;
        }
    } else {
        const bool ours = columns.size() == 2 && columns[0].name == "key" && columns[0].type == "TEXT" &&
                          columns[0].pk == 1 && columns[1].name == "value" && columns[1].type == "INTEGER";
        if (!ours) {
            reason = "wrong schema: unexpected columns in the settings table";
            return OpenResult::Damaged;
        }
    }

    // Only now change the file: one that is not ours is moved aside exactly as it was.
    // WAL with synchronous=NORMAL: a commit is in the WAL file before SetInt returns, so a killed
    // process keeps it; only a power cut before the next checkpoint may drop the latest commits.
    // A file SQLite could open for reading only keeps its values readable; its writes fail and are
    // reported one by one.
    const bool readOnly = readOnlyCopy || sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly) {
        if ((rc = Exec(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
        if ((rc = Exec(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    }
    if (columns.empty() && !readOnlyCopy && (rc = Exec(db_, kCreateTable)) != SQLITE_OK) return fail(rc);

    // Load everything: reads of the run come from memory.
    if ((rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &st, nullptr)) != SQLITE_OK)
        return fail(rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) continue;
        values_[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = static_cast<int>(v);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc);

    if (readOnlyCopy) return OpenResult::Ok;
    if ((rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK) return fail(rc);
    if (readOnly) Log::Error("Settings store " + path_ + " is read-only; changes will not be saved");
    return OpenResult::Ok;
}

bool SqliteStore::MoveAside(std::string& reason) {
    std::string target = path_ + ".damaged-" + TimeStamp();
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n)
        target = path_ + ".damaged-" + TimeStamp() + "-" + std::to_string(n);
    // The WAL holds the latest commits of the damaged file: it goes with it, and first, so a new
    // file never starts next to an old WAL.
    const std::string wal = path_ + "-wal";
    const bool hadWal = fs::exists(wal, ec);
    if (hadWal) {
        fs::rename(wal, target + "-wal", ec);
        if (ec) {
            reason = "cannot move " + wal + ": " + ec.message();
            return false;
        }
    }
    fs::rename(path_, target, ec);
    if (ec) {
        reason = "cannot move " + path_ + ": " + ec.message();
        std::error_code back;
        if (hadWal) fs::rename(target + "-wal", wal, back);
        return false;
    }
    fs::remove(path_ + "-shm", ec);  // an index only; SQLite rebuilds it
    damagedCopy_ = target;
    return true;
}

int SqliteStore::GetInt(const std::string& key, int fallback) {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool SqliteStore::HasKey(const std::string& key) {
    return values_.count(key) != 0;
}

void SqliteStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    std::string reason;
    if (WriteThrough(key, value, reason)) {
        unsaved_.clear();
        return;
    }
    unsaved_.insert(key);
    Log::Error("Settings store " + path_ + ": could not save \"" + key + "\" = " + std::to_string(value) +
               " (" + reason + "); the value holds for this run");
}

bool SqliteStore::WriteThrough(const std::string& key, int value, std::string& reason) {
    if (!db_) {
        reason = closedReason_;
        return false;
    }
    auto put = [&](const std::string& k, int v) {
        sqlite3_bind_text(upsert_, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert_, 2, v);
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) reason = Describe(db_, rc);
        return rc == SQLITE_DONE;
    };
    if (unsaved_.empty()) return put(key, value);  // the usual case: one autocommit statement

    // Earlier writes failed: save them along with this one, in one transaction.
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        reason = Describe(db_, rc);
        return false;
    }
    bool ok = put(key, value);
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it)
        if (*it != key) ok = put(*it, values_[*it]);
    if (ok && (rc = Exec(db_, "COMMIT")) != SQLITE_OK) {
        reason = Describe(db_, rc);
        ok = false;
    }
    if (!ok) Exec(db_, "ROLLBACK");
    return ok;
}

}  // namespace ah

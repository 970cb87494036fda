#include "platform/engine/SqliteStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/WalFile.h"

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

// SQLite text on one line (an integrity report lists one problem per row and line).
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Runs one statement without results; returns the SQLite code.
int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The first write to a WAL that is empty or was checkpointed to its end starts it (again) with a
// new header and syncs that header: the one fsync of a write in WAL mode. This write makes that
// happen where a frame does not wait for it: it changes a byte SQLite cannot skip as unchanged and
// no value depends on, the file's user_version (unused otherwise), flipped between 0 and 1.
bool WriteWalHeader(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int now = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        now = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return Exec(db, now == 0 ? "PRAGMA user_version = 1" : "PRAGMA user_version = 0") == SQLITE_OK;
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
    KeepDamagedWal();
    ClearStaleIndex();
    std::string reason;
    const OpenResult result = TryOpen(reason, values_);
    if (result == OpenResult::Ok) {
        StartCheckpointer();
        return;
    }
    Close();
    values_.clear();
    if (result == OpenResult::Unavailable) {
        closedReason_ = reason;
        // The file is not at fault (permissions, a full disk, a lock): keep the saved values
        // readable, and try again with later writes unless the file is plainly not ours to write.
        const int primary = lastCode_ & 0xff;
        const bool noAccess = primary == SQLITE_READONLY || primary == SQLITE_PERM;
        retry_ = !noAccess;
        nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
        std::string ignored;
        if (fs::is_regular_file(path_, ec) && TryOpen(ignored, values_, true) == OpenResult::Ok) {
            Close();
            Log::Error("Settings store " + path_ + " cannot be written (" + reason +
                       "); its values are read, " +
                       (retry_ ? "changes are kept for this run and saved once it can be written"
                               : "changes will not be saved"));
            return;
        }
        Close();
        values_.clear();
        Log::Error("Settings store " + path_ + " cannot be opened (" + reason +
                   "); starting from defaults, " +
                   (retry_ ? "changes are saved once it can be opened" : "changes will not be saved"));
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
    if (TryOpen(again, values_) != OpenResult::Ok) {
        Close();
        values_.clear();
        closedReason_ = again;
        Log::Error("Settings store " + path_ + " is damaged (" + reason + "); moved it to " + damagedCopy_ +
                   " but could not create a new one (" + again + "); changes will not be saved");
        return;
    }
    StartCheckpointer();
    Log::Warning("Settings store " + path_ + " is damaged (" + reason + "); moved it to " + damagedCopy_ +
                 " and starting from defaults");
}

// A WAL that would lose commits when replayed: copies of it and of its file are kept aside before
// SQLite opens (and later deletes) it; the commits before the break are still read.
void SqliteStore::KeepDamagedWal() {
    const long frame = wal::FirstBreak(path_ + "-wal");
    if (frame == 0) return;
    std::string target, reason;
    if (!CopyAside(target, reason)) {
        Log::Error("Settings store " + path_ + ": its write-ahead log is damaged at frame " +
                   std::to_string(frame) + " and could not be copied aside (" + reason +
                   "); the commits after it are lost");
        return;
    }
    Log::Error("Settings store " + path_ + ": its write-ahead log is damaged at frame " +
               std::to_string(frame) + "; the commits after it are lost, copies of the files are kept at " +
               target + " and " + target + "-wal");
}

// The -shm file is only an index of the WAL. One left read-only by a read-only run would make
// every later write fail: with no process using the store yet, it is removed and rebuilt.
void SqliteStore::ClearStaleIndex() {
    const std::string shm = path_ + "-shm";
    std::error_code ec;
    if (!fs::exists(shm, ec) || ::access(shm.c_str(), W_OK) == 0) return;
    if (fs::remove(shm, ec)) {
        Log::Warning("Settings store " + path_ + ": removed a read-only index file left by an earlier run (" +
                     shm + ")");
    } else {
        Log::Error("Settings store " + path_ + ": its index file " + shm +
                   " is read-only and cannot be removed (" + ec.message() + "); changes may not be saved");
    }
}

SqliteStore::~SqliteStore() {
    StopCheckpointer();
    Close();
}

void SqliteStore::StartCheckpointer() {
    if (!db_ || sqlite3_db_readonly(db_, "main") != 0) return;
    // Checkpoints move the WAL into the file with two fsyncs: never inside a SetInt.
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_stmt* st = nullptr;
    long pageSize = 4096;
    if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        pageSize = std::max<long>(512, sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    // A WAL a killed run left behind is folded in at the first pause too. Without one (the last
    // run closed cleanly), the WAL is started now, at launch, rather than by the first SetInt.
    std::error_code ec;
    auto walSize = fs::file_size(path_ + "-wal", ec);
    if ((ec || walSize <= 32) && WriteWalHeader(db_)) walSize = fs::file_size(path_ + "-wal", ec);
    walLimitWrites_ = kWalLimitBytes / (pageSize + 24);
    walDirty_ = !ec && walSize > 32;
    writesSinceRestart_ = walDirty_ ? static_cast<long>(walSize / uintmax_t(pageSize + 24)) : 0;
    lastWrite_ = std::chrono::steady_clock::now().time_since_epoch().count();
    checkpointStop_ = false;
    checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

void SqliteStore::StopCheckpointer() {
    if (!checkpointer_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        checkpointStop_ = true;
    }
    checkpointWake_.notify_one();
    checkpointer_.join();
}

// Called with writeMutex_ held after each saved write.
void SqliteStore::NoteWrite() {
    writes_.fetch_add(1, std::memory_order_relaxed);
    const long sinceRestart = writesSinceRestart_.fetch_add(1, std::memory_order_relaxed) + 1;
    lastWrite_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    if (!walDirty_.exchange(true) || sinceRestart == walLimitWrites_) {
        { std::lock_guard<std::mutex> wake(wakeMutex_); }  // the checkpointer is asleep, or sees the flag
        checkpointWake_.notify_one();
    }
}

// Each write adds a frame to the WAL; a checkpoint copies the frames into the file, after which
// the next write starts the WAL again from its beginning and syncs its new header first. Were
// that write a SetInt, the frame would wait for the fsync; so once the writes pause, this thread
// checkpoints (passive: never blocking a writer) and, if every frame made it into the file and no
// write came meanwhile, makes that first write itself, holding writeMutex_ so no SetInt slips in
// between. A SetInt that arrives during it waits for one fsync; one that came during the
// checkpoint means the WAL is not started again until the next pause.
void SqliteStore::CheckpointLoop() {
    sqlite3* db = nullptr;
    // Until a connection has read the file it does not know the file uses a WAL, and its
    // checkpoints do nothing at all: read once first.
    const bool ready = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                       Exec(db, "PRAGMA synchronous=NORMAL") == SQLITE_OK &&
                       Exec(db, "SELECT count(*) FROM sqlite_schema") == SQLITE_OK;
    if (!ready) {
        sqlite3_close_v2(db);
        return;  // the WAL then grows until the game's connection checkpoints it on close
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_wal_autocheckpoint(db, 0);

    using Clock = std::chrono::steady_clock;
    Clock::time_point notBefore{};  // after a round that could not start the WAL again
    std::unique_lock<std::mutex> wake(wakeMutex_);
    while (true) {
        checkpointWake_.wait(wake, [this] { return checkpointStop_ || walDirty_; });
        // A pause in the writes, unless the WAL has grown past its limit.
        auto due = [&] {
            if (writesSinceRestart_ >= walLimitWrites_) return notBefore;
            const Clock::time_point last{Clock::duration(lastWrite_.load(std::memory_order_relaxed))};
            return std::max(last + kCheckpointPause, notBefore);
        };
        while (!checkpointStop_ && Clock::now() < due()) checkpointWake_.wait_until(wake, due());
        if (checkpointStop_) break;
        const bool overLimit = writesSinceRestart_ >= walLimitWrites_;
        const long seen = writes_;
        wake.unlock();
        int frames = -1, copied = -1;
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        bool restarted = false;
        if (writes_ == seen || overLimit) {
            std::lock_guard<std::mutex> write(writeMutex_);
            const bool quiet = writes_ == seen;
            if (!quiet && overLimit) {
                // Writes that never pause: catch up while they wait, once per kWalLimitBytes of WAL.
                rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
            }
            if ((quiet || overLimit) && rc == SQLITE_OK && frames >= 0 && copied == frames &&
                WriteWalHeader(db)) {
                walDirty_ = false;
                writesSinceRestart_ = 0;
                restarted = true;
            }
        }
        wake.lock();
        if (!restarted) notBefore = Clock::now() + kCheckpointPause;  // a reader elsewhere, or writes: later
    }
    wake.unlock();
    sqlite3_close_v2(db);
}

void SqliteStore::Close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteStore::OpenResult SqliteStore::TryOpen(std::string& reason, Values& loaded, bool readOnlyCopy) {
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
    // directory has nowhere to put its index): the file with its WAL's commits applied is read from
    // memory, or where that cannot be built, the file alone, "immutable": without locks or index.
    int rc = SQLITE_OK;
    std::optional<std::string> withCommits;
    if (readOnlyCopy) withCommits = wal::FileWithCommits(path_);
    if (withCommits) {
        rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr);
        const auto size = static_cast<sqlite3_int64>(withCommits->size());
        auto* bytes =
            static_cast<unsigned char*>(sqlite3_malloc64(std::max<sqlite3_uint64>(1, withCommits->size())));
        if (rc == SQLITE_OK && !bytes) rc = SQLITE_NOMEM;
        if (rc == SQLITE_OK) {
            std::copy(withCommits->begin(), withCommits->end(), bytes);
            rc = sqlite3_deserialize(db_, "main", bytes, size, size,
                                     SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
        } else {
            sqlite3_free(bytes);
        }
    } else if (readOnlyCopy) {
        rc = sqlite3_open_v2(ImmutableUri(path_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    } else {
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    auto fail = [&](int code) {
        reason = Describe(db_, code);
        lastCode_ = code;
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // quick_check reads every page: catches truncated and overwritten files that still open. It
    // reports one problem per row (and a row may span lines): the first few, on one line.
    sqlite3_stmt* st = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(5)", -1, &st, nullptr)) != SQLITE_OK)
        return fail(rc);
    std::string verdict;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        verdict +=
            (verdict.empty() ? "" : "; ") + std::string(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc);
    if (verdict != "ok") {
        reason = "integrity check failed: " + OneLine(verdict);
        return OpenResult::Damaged;
    }

    // Schema: either nothing at all (a new file) or exactly our table: STRICT, both columns NOT
    // NULL, and nothing else (a trigger could rewrite or delete every write, a view hide it).
    auto text = [&](int col) {
        const unsigned char* t = sqlite3_column_text(st, col);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    int objects = 0;
    bool ourTable = false;
    std::string stranger;
    if ((rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &st, nullptr)) != SQLITE_OK)
        return fail(rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++objects;
        const std::string type = text(0), name = text(1);
        if (type == "table" && name == "settings")
            ourTable = true;
        else if (!(type == "index" && name == "sqlite_autoindex_settings_1") && stranger.empty())
            stranger = type + " " + name;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc);
    if (!stranger.empty()) {
        reason = "wrong schema: unexpected " + OneLine(stranger);
        return OpenResult::Damaged;
    }
    if (objects != 0 && !ourTable) {
        reason = "wrong schema: no settings table";
        return OpenResult::Damaged;
    }
    const bool fresh = objects == 0;
    if (!fresh) {
        struct Column {
            std::string name, type;
            int notNull, pk;
        };
        std::vector<Column> columns;
        if ((rc = sqlite3_prepare_v2(db_,
                                     "SELECT name, type, \"notnull\", pk FROM pragma_table_info('settings')",
                                     -1, &st, nullptr)) != SQLITE_OK)
            return fail(rc);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            columns.push_back({text(0), text(1), sqlite3_column_int(st, 2), sqlite3_column_int(st, 3)});
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return fail(rc);
        const bool ours = columns.size() == 2 && columns[0].name == "key" && columns[0].type == "TEXT" &&
                          columns[0].pk == 1 && columns[0].notNull == 1 && columns[1].name == "value" &&
                          columns[1].type == "INTEGER" && columns[1].notNull == 1;
        if (!ours) {
            reason = "wrong schema: unexpected columns in the settings table";
            return OpenResult::Damaged;
        }
        if ((rc = sqlite3_prepare_v2(db_, "SELECT strict FROM pragma_table_list('settings')", -1, &st,
                                     nullptr)) != SQLITE_OK)
            return fail(rc);
        rc = sqlite3_step(st);
        const bool strict = rc == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
        if (!strict) {
            reason = "wrong schema: the settings table is not STRICT";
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
        // A new file gets 1 KiB pages: the whole table fits in one, and every write adds a page
        // to the WAL, so a quarter of the default size is a quarter of the bytes per write.
        if (fresh && (rc = Exec(db_, "PRAGMA page_size=1024")) != SQLITE_OK) return fail(rc);
        if ((rc = Exec(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
        if ((rc = Exec(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    }
    if (fresh && !readOnlyCopy && (rc = Exec(db_, kCreateTable)) != SQLITE_OK) return fail(rc);

    // Load everything: reads of the run come from memory.
    if ((rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &st, nullptr)) != SQLITE_OK)
        return fail(rc);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 1);
        const unsigned char* key = sqlite3_column_text(st, 0);
        if (!key || sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) continue;
        loaded[reinterpret_cast<const char*>(key)] = static_cast<int>(v);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc);

    if (readOnlyCopy) return OpenResult::Ok;
    if ((rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK) return fail(rc);
    if (readOnly) {
        Log::Error("Settings store " + path_ + " is read-only; changes will not be saved");
        return OpenResult::Ok;
    }
    // A file can open and still refuse every write (an index it may not write): find out now.
    rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) return Exec(db_, "COMMIT") == SQLITE_OK ? OpenResult::Ok : fail(rc);
    if ((rc & 0xff) == SQLITE_BUSY) return OpenResult::Ok;  // another process writes: a passing lock
    return fail(rc);
}

namespace {
std::string DamagedName(const std::string& path) {
    std::string target = path + ".damaged-" + TimeStamp();
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n)
        target = path + ".damaged-" + TimeStamp() + "-" + std::to_string(n);
    return target;
}
}  // namespace

bool SqliteStore::CopyAside(std::string& target, std::string& reason) {
    target = DamagedName(path_);
    std::error_code ec;
    for (const auto& [from, to] : {std::pair{path_, target}, std::pair{path_ + "-wal", target + "-wal"}}) {
        if (!fs::exists(from, ec)) continue;
        fs::copy_file(from, to, ec);
        if (ec) {
            reason = "cannot copy " + from + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool SqliteStore::MoveAside(std::string& reason) {
    const std::string target = DamagedName(path_);
    std::error_code ec;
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

// After a failed open: open again, keep this run's values over the file's, save what is unsaved.
bool SqliteStore::Reopen() {
    const auto now = std::chrono::steady_clock::now();
    if (!retry_ || now < nextRetry_) return false;
    nextRetry_ = now + kRetryInterval;
    std::string reason;
    Values fromFile;
    if (TryOpen(reason, fromFile) != OpenResult::Ok) {
        Close();
        closedReason_ = reason;
        return false;
    }
    // Every value this run set is in unsaved_; any other came from the earlier read-only look,
    // which the file now read in full supersedes.
    for (const auto& [k, v] : fromFile)
        if (!unsaved_.count(k)) values_[k] = v;
    retry_ = false;
    closedReason_.clear();
    StartCheckpointer();
    Log::Warning("Settings store " + path_ + " can be written again; saving " +
                 std::to_string(unsaved_.size()) + " unsaved values");
    return true;
}

void SqliteStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    if (!db_) Reopen();
    std::string reason;
    bool saved = false;
    {
        std::lock_guard<std::mutex> lock(writeMutex_);
        saved = WriteThrough(key, value, reason);
        if (saved) NoteWrite();
    }
    if (saved) {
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

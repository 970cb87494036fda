// The game's settings store: one SQLite file, settings.db, in the user's data directory. WAL mode,
// every SetInt is its own committed transaction, so a killed process loses nothing it wrote.
// Reads come from an in-memory copy (the source of truth for the run): a damaged file is moved aside
// and the run starts from defaults; a failed write is logged and the value stays readable. A file
// that cannot be opened for writing (a full disk) is still read, and opening it is retried with
// later writes. The WAL is checkpointed by a thread of its own, never inside SetInt, so no write
// waits for the checkpoint's fsyncs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/engine/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ah {

class SqliteStore : public Store {
  public:
    static constexpr const char* kFileName = "settings.db";

    /// Opens (creating if needed) `dataDir`/settings.db. Never throws on a bad file or directory:
    /// a damaged file is renamed to settings.db.damaged-YYYYmmdd-HHMMSS and the store starts empty;
    /// an unusable directory leaves the store running in memory only (both logged with path and reason).
    explicit SqliteStore(const std::string& dataDir = DefaultDataDir());
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// $XDG_DATA_HOME/autohaul when XDG_DATA_HOME is an absolute path, else ~/.local/share/autohaul.
    static std::string DefaultDataDir();

    int GetInt(const std::string& key, int fallback) override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) override;
    std::map<std::string, int> All() override { return values_; }

    /// Full path of the database file.
    const std::string& Path() const { return path_; }
    /// False when the file could not be opened: values then live for this run only.
    bool IsPersistent() const { return db_ != nullptr; }
    /// Where a damaged file was moved this run (empty when none was).
    const std::string& DamagedCopy() const { return damagedCopy_; }

    /// Writes between two checkpoints of the WAL (each write adds one page to it).
    static constexpr int kCheckpointEvery = 256;
    /// A store that could not be opened is opened again with a write at most this often.
    static constexpr std::chrono::milliseconds kRetryInterval{1000};

  private:
    enum class OpenResult { Ok, Damaged, Unavailable };
    using Values = std::map<std::string, int>;
    OpenResult TryOpen(std::string& reason, Values& loaded, bool readOnlyCopy = false);
    bool MoveAside(std::string& reason);
    bool CopyAside(std::string& target, std::string& reason);
    void KeepDamagedWal();
    void ClearStaleIndex();
    bool Reopen();
    bool WriteThrough(const std::string& key, int value, std::string& reason);
    void Close();
    void StartCheckpointer();
    void StopCheckpointer();
    void CheckpointLoop();

    std::string path_;
    std::string damagedCopy_;
    std::string closedReason_;  // why the file is not open (reported with every unsaved write)
    int lastCode_ = 0;          // SQLite code of the last failed open step
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, int> values_;  // every value of the run, read from here
    std::set<std::string> unsaved_;      // keys whose last write failed; retried with the next write
    bool retry_ = false;                 // the open failed for a reason that may pass: retried
    std::chrono::steady_clock::time_point nextRetry_{};

    // The checkpointer: its own connection and thread, woken every kCheckpointEvery writes.
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointStop_ = false;
    bool checkpointDue_ = false;
    int writesSinceCheckpoint_ = 0;
};

}  // namespace ah

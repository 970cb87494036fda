// The game's settings store: one SQLite file, settings.db, in the user's data directory. WAL mode,
// every SetInt is its own committed transaction, so a killed process loses nothing it wrote.
// Reads come from an in-memory copy (the source of truth for the run): a damaged file is moved aside
// and the run starts from defaults; a failed write is logged and the value stays readable. A file
// that cannot be opened for writing (a full disk) is still read, the commits in its WAL too, and
// opening it is retried with later writes. The WAL is checkpointed by a thread of its own once the
// writes pause, never inside SetInt, so no write waits for a checkpoint's fsyncs (see CheckpointLoop).
#pragma once

#include <atomic>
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

    /// The checkpointer folds the WAL into the file once no write came for this long.
    static constexpr std::chrono::milliseconds kCheckpointPause{200};
    /// Writes that never pause still get a checkpoint when the WAL grows past this size (the one
    /// case where a write may wait for it).
    static constexpr long kWalLimitBytes = 16L << 20;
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
    void NoteWrite();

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

    // The checkpointer: its own connection and thread. writeMutex_ is held by every write of either
    // connection; the checkpointer sleeps on wakeMutex_, which a SetInt takes only to wake it (the
    // first write since the WAL started again, and the write that reaches the limit), so the two
    // threads share no lock on the usual write.
    std::thread checkpointer_;
    std::mutex writeMutex_;
    std::mutex wakeMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointStop_ = false;              // under wakeMutex_
    std::atomic<bool> walDirty_{false};        // frames were added since the WAL last started again
    std::atomic<long> writes_{0};              // writes so far (did any come during a checkpoint?)
    std::atomic<long> writesSinceRestart_{0};  // frames in the WAL, roughly: one per write
    std::atomic<std::chrono::steady_clock::rep> lastWrite_{0};  // when the latest write was made
    long walLimitWrites_ = 0;  // kWalLimitBytes in writes, from the file's page size; set before the thread
};

}  // namespace ah

// The game's settings store: one SQLite file, settings.db, in the user's data directory. WAL mode,
// every SetInt is its own committed transaction, so a killed process loses nothing it wrote.
// Reads come from an in-memory copy (the source of truth for the run): a damaged file is moved aside
// and the run starts from defaults; a failed write is logged and the value stays readable.
#pragma once

#include <map>
#include <set>
#include <string>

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

  private:
    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult TryOpen(std::string& reason, bool readOnlyCopy = false);
    bool MoveAside(std::string& reason);
    bool WriteThrough(const std::string& key, int value, std::string& reason);
    void Close();

    std::string path_;
    std::string damagedCopy_;
    std::string closedReason_;  // why the file is not open (reported with every unsaved write)
    int lastCode_ = 0;          // SQLite code of the last failed open step
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, int> values_;  // every value of the run, read from here
    std::set<std::string> unsaved_;      // keys whose last write failed; retried with the next write
};

}  // namespace ah

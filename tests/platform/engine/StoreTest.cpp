// The SQLite settings store on a real file: persistence across a killed process, recovery from a
// damaged file, and writes that fail.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>

#include "StoreFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/SqliteStore.h"

using namespace ah;
namespace fs = std::filesystem;

namespace {

// Puts a settings folder into a chosen state (closed cleanly, killed in mid-run, filled with
// crafted bytes, locked or read-only), then opens a SqliteStore on it and checks its values, its
// files and its log lines. The log checks take Log::NextIndex() before the step under test and
// count the lines naming the path from there on, so a line from an earlier step is not counted.
// Where a value must have reached the disk, it is read through a newly opened store with a default
// that differs from it, so neither the writer's memory nor a missing key can pass for a saved
// value.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Adds the killed-child helper to the folder fixture. The tests pass `dir` to the store and use
// `db` for the path of the settings file inside it.
class SqliteStoreTest : public test::StoreFolder {
  protected:
    // Runs `body` in a child process that is killed (SIGKILL) while the store it returns is still
    // open: nothing is closed or flushed on the way out.
    static void InKilledChild(const std::function<std::unique_ptr<SqliteStore>()>& body) {
        // The store is opened only in the child, after the fork: an SQLite connection must not be
        // carried across one.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Holding the returned pointer keeps the store alive up to the kill. If it were
            // dropped, the destructor would run first and the test would see a clean close
            // instead.
            auto open = body();
            raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Checking for SIGKILL itself tells the planned death from an early _exit or a crash in
        // `body`. A failed ASSERT returns from this helper only, so the calling test still runs
        // on.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child did not reach its kill";
    }
};

// The child writes and dies, then the parent opens the same folder and must find every value, with
// no log line: replaying a sound WAL is normal work and not a fault.
TEST_F(SqliteStoreTest, WritesOfAKilledProcessAreAllThere) {
    InKilledChild([&] {
        auto store = std::make_unique<SqliteStore>(dir);
        // Exit code 2 means the child was not killed by a signal, so InKilledChild fails in the
        // parent. A store running in memory would otherwise reach the kill with nothing on disk.
        if (!store->IsPersistent()) _exit(2);
        for (int i = 0; i < 100; ++i) store->SetInt("Key" + std::to_string(i), i * 7);
        store->SetInt("TotalCash", 100);
        store->SetInt("TotalCash", 700);  // the last write wins
        store->SetInt("Negative", -5);
        return store;
    });
    // SQLite deletes the WAL when the last connection closes cleanly, so a WAL still being there
    // shows that the values did not get to disk through a normal close.
    EXPECT_TRUE(fs::exists(db + "-wal")) << "the child should have died before any checkpoint";

    const int since = Log::NextIndex();
    SqliteStore store(dir);
    ASSERT_TRUE(store.IsPersistent());
    // 100 numbered keys plus TotalCash and Negative make 102; the second write to TotalCash
    // replaces the first and adds no entry.
    EXPECT_EQ(store.All().size(), 102u);
    // The default -1 is no multiple of 7 written here, so even Key0, whose value is 0, cannot pass
    // when it is missing.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(store.GetInt("Key" + std::to_string(i), -1), i * 7) << i;
    EXPECT_EQ(store.GetInt("TotalCash", 200), 700);
    EXPECT_EQ(store.GetInt("Negative", 0), -5);
    EXPECT_FALSE(store.HasKey("Never"));
    EXPECT_EQ(store.GetInt("Never", 42), 42);
    EXPECT_TRUE(LinesWith(since, db).empty());
}

// Neither `a` nor `b` exists beforehand, so the store has to create both levels before it can
// create its file.
TEST_F(SqliteStoreTest, CreatesTheDataDirectory) {
    const std::string nested = (fs::path(dir) / "a" / "b").string();
    {
        SqliteStore store(nested);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("Sound", 0);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(nested) / "settings.db"));
    SqliteStore again(nested);
    EXPECT_EQ(again.GetInt("Sound", 1), 0);
}

TEST_F(SqliteStoreTest, KeysAreCaseSensitiveAndTakenLiterally) {
    // If the key were pasted into the SQL text, its quote would end the string literal and the
    // rest would run as a statement. It has to come back as an ordinary key.
    const std::string tricky = "x'); DROP TABLE settings; --";
    {
        SqliteStore store(dir);
        store.SetInt("Music", 0);
        store.SetInt("music", 1);
        store.SetInt(tricky, 3);
    }
    // The first store is closed by now, so these reads depend on how the file tells the keys
    // apart. The default 9 differs from the three saved values.
    SqliteStore store(dir);
    EXPECT_EQ(store.GetInt("Music", 9), 0);
    EXPECT_EQ(store.GetInt("music", 9), 1);
    EXPECT_EQ(store.GetInt(tricky, 9), 3);
}

// A valid store holding many keys, closed cleanly (so everything is in the main file).
void WriteBigStore(const std::string& dir) {
    SqliteStore store(dir);
    // Thousands of long keys spread the file over many pages, which the damage cases need: they
    // overwrite data well past the first page and still have to land inside the file.
    for (int i = 0; i < 3000; ++i) store.SetInt("SomeRatherLongKeyName_" + std::to_string(i), i);
}

// Builds a database through plain SQLite, without the store, so that a test can give it a schema
// the store would not create. sqlite3_open creates a missing file, and sqlite3_exec runs several
// statements separated by semicolons.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    // Closing here releases the file before the store under test opens it.
    sqlite3_close(raw);
}

// One way to spoil the settings file. `make` gets the folder as well as the file path because some
// cases first let a real store fill the folder and then damage the result.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& dir, const std::string& db)> make;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter; without
// it a failure would show the struct as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// Every case must end the same way: one log line, the old bytes kept under a new name, and an
// empty store that saves again.
TEST_P(DamagedStoreTest, IsMovedAsideAndTheRunStartsFromDefaults) {
    GetParam().make(dir, db);
    // Read before the store opens, because opening moves the file away from this path.
    const std::string original = ReadFile(db);

    const int since = Log::NextIndex();
    {
        SqliteStore store(dir);
        const auto lines = LinesWith(since, db);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(store.DamagedCopy()), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << "one line: " << lines[0];

        ASSERT_FALSE(store.DamagedCopy().empty());
        // rfind with position 0 matches only at the start, so this checks the prefix: the copy
        // lies beside the original.
        EXPECT_EQ(store.DamagedCopy().rfind(db + ".damaged-", 0), 0u) << store.DamagedCopy();
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole binary file, as
        // EXPECT_EQ would.
        EXPECT_TRUE(ReadFile(store.DamagedCopy()) == original) << "the damaged file is kept as it was";

        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.All().empty());
        EXPECT_EQ(store.GetInt("TotalCash", 200), 200);
        store.SetInt("TotalCash", 900);
    }
    SqliteStore again(dir);
    EXPECT_EQ(again.GetInt("TotalCash", 200), 900);
    EXPECT_TRUE(again.DamagedCopy().empty());
    // `since` still dates from before the first open, so a count of 1 covers both opens: the
    // second added nothing.
    EXPECT_EQ(LinesWith(since, db).size(), 1u) << "the new file opens quietly";
}

// The cases range from bytes that are no database, through sound databases with the wrong schema
// or rows, to real stores with damaged pages. An existing file of zero length counts as damaged
// too.
INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"Garbage",
                   [](auto&, auto& db) {
                       std::string bytes;
                       // A fixed formula gives the same bytes on each run: 7, 138, 18 and so on,
                       // which is not how an SQLite header starts.
                       for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 131 + 7) % 251);
                       WriteFile(db, bytes);
                   }},
        DamageCase{"Text", [](auto&, auto& db) { WriteFile(db, "TotalCash=5000\nSound=1\n"); }},
        DamageCase{"EmptyFile", [](auto&, auto& db) { WriteFile(db, ""); }},
        DamageCase{"OtherTables",
                   [](auto&, auto& db) { RunSql(db, "CREATE TABLE scores (name TEXT, points INT)"); }},
        DamageCase{"WrongColumns",
                   [](auto&, auto& db) { RunSql(db, "CREATE TABLE settings (name TEXT, amount REAL)"); }},
        // Crafted files with our table's columns: a trigger that eats every write, a view, a table
        // that takes a NULL key or a text value (it is not STRICT).
        DamageCase{"TriggerDeletingWrites",
                   [](auto&, auto& db) {
                       // The table itself is right, so only a look at the rest of the schema finds
                       // this. Each insert would succeed and then be wiped by the trigger.
                       RunSql(
                           db,
                           "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                           "STRICT; CREATE TRIGGER eat AFTER INSERT ON settings BEGIN DELETE FROM settings; "
                           "END");
                   }},
        DamageCase{"View",
                   [](auto&, auto& db) {
                       RunSql(db,
                              "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                              "STRICT; CREATE VIEW cash AS SELECT value FROM settings");
                   }},
        DamageCase{"NullKeyInALooseTable",
                   [](auto&, auto& db) {
                       // SQLite lets a PRIMARY KEY that is not INTEGER hold NULL unless NOT NULL
                       // is declared. The good TotalCash row is not salvaged: the test expects the
                       // default 200 afterwards.
                       RunSql(db,
                              "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                              "INSERT INTO settings VALUES (NULL, 5), ('TotalCash', 900)");
                   }},
        DamageCase{"TextValueInALooseTable",
                   [](auto&, auto& db) {
                       // Without STRICT, an INTEGER column keeps text that cannot be converted to
                       // a number, so 'lots' is stored as it is.
                       RunSql(db,
                              "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                              "INSERT INTO settings VALUES ('TotalCash', 'lots')");
                   }},
        DamageCase{"ManyProblems",
                   [](auto& dir, auto& db) {
                       WriteBigStore(dir);
                       std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
                       // Damages five separate places, at page offsets 2, 4, 6, 8 and 10; the
                       // first starts at byte 4096 * 2 + 100 = 8292. However many problems a check
                       // finds, the log must still hold a single line.
                       for (int page = 2; page < 12; page += 2) {
                           f.seekp(4096 * page + 100);
                           f << std::string(300, '\x11');
                       }
                   }},
        DamageCase{"Truncated",
                   [](auto& dir, auto& db) {
                       WriteBigStore(dir);
                       // The start of the file survives, so it still looks like a database, but
                       // pages that its content refers to are gone.
                       fs::resize_file(db, fs::file_size(db) / 2);
                   }},
        DamageCase{"OverwrittenPages",
                   [](auto& dir, auto& db) {
                       WriteBigStore(dir);
                       std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
                       // Overwrites bytes 12288 to 28671. Opening with both `in` and `out` keeps
                       // the rest of the file; `out` alone would empty it.
                       f.seekp(4096 * 3);
                       f << std::string(4096 * 4, '\x5a');
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, TheWalOfADamagedFileIsMovedWithIt) {
    InKilledChild([&] {
        auto store = std::make_unique<SqliteStore>(dir);
        store->SetInt("TotalCash", 5000);
        return store;
    });
    ASSERT_TRUE(fs::exists(db + "-wal"));
    WriteFile(db, "");  // e.g. cut off by a full disk; the WAL beside it belongs to the old file

    SqliteStore store(dir);
    ASSERT_FALSE(store.DamagedCopy().empty());
    EXPECT_TRUE(fs::exists(store.DamagedCopy() + "-wal"));
    // Had the old WAL stayed beside the new file, SQLite could have replayed it and brought back
    // the 5000.
    EXPECT_FALSE(store.HasKey("TotalCash")) << "the new file starts empty";
}

TEST_F(SqliteStoreTest, UnusableLocationRunsInMemoryAndReportsEachWrite) {
    struct Case {
        const char* name;
        std::function<std::string()> make;  // returns the data dir to open
    };
    const Case cases[] = {
        {"DataDirIsAFile",
         [&] {
             // A plain file stands where the folder should be, so no settings.db can exist below
             // it.
             WriteFile(dir + "/plain", "x");
             return dir + "/plain";
         }},
        {"StoreIsADirectory",
         [&] {
             // The folder is fine, but a directory already occupies the path of the settings file.
             fs::create_directory(db);
             return dir;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dataDir = c.make();
        // Built from the case's own folder, because in the first case the log names a path below
        // `plain` and not `db`.
        const std::string path = (fs::path(dataDir) / "settings.db").string();
        int since = Log::NextIndex();
        SqliteStore store(dataDir);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.DamagedCopy().empty()) << "nothing is moved when the file is not at fault";
        EXPECT_EQ(LinesWith(since, path).size(), 1u);

        since = Log::NextIndex();
        store.SetInt("TotalCash", 450);
        EXPECT_EQ(store.GetInt("TotalCash", 200), 450);
        const auto lines = LinesWith(since, path);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("TotalCash"), std::string::npos) << lines[0];
        // Clears the directory made by the second case; after the first there is nothing at `db`
        // and the call does nothing.
        fs::remove_all(db);
    }
}

TEST_F(SqliteStoreTest, AWriteToALockedFileIsReportedAndSavedWithTheNextOne) {
    SqliteStore store(dir);
    ASSERT_TRUE(store.IsPersistent());
    store.SetInt("Sound", 1);

    sqlite3* other = nullptr;  // another process's connection holding the write lock
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the
    // store's next write is certain to meet it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const int since = Log::NextIndex();
    store.SetInt("Music", 0);
    const auto lines = LinesWith(since, db);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Music"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("locked"), std::string::npos) << lines[0];
    EXPECT_EQ(store.GetInt("Music", 1), 0) << "the value holds for the run";

    // The lock has to go before the next SetInt, which carries the unsaved Music along with its
    // own Sound.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.SetInt("Sound", 0);
    EXPECT_EQ(LinesWith(since, db).size(), 1u);

    // Opened while `store` is still alive: the values must come from the file and not from the
    // first store's memory.
    SqliteStore reread(dir);
    EXPECT_EQ(reread.GetInt("Music", 1), 0) << "the failed write was saved along with the next one";
    EXPECT_EQ(reread.GetInt("Sound", 1), 0);
}

TEST_F(SqliteStoreTest, AReadOnlyFileKeepsItsValuesAndReportsWrites) {
    // Kept in a lambda so that the same steps can run either directly or in a child with fewer
    // rights.
    auto scenario = [&] {
        {
            SqliteStore store(dir);
            store.SetInt("LevelNo0", 7);
        }
        fs::permissions(db, fs::perms::owner_read);
        // Without write permission on the folder, SQLite cannot create its WAL or index files
        // there either.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

        int since = Log::NextIndex();
        SqliteStore store(dir);
        EXPECT_EQ(LinesWith(since, db).size(), 1u);
        EXPECT_EQ(store.GetInt("LevelNo0", 1), 7) << "progress already saved stays readable";
        since = Log::NextIndex();
        store.SetInt("LevelNo0", 8);
        EXPECT_EQ(store.GetInt("LevelNo0", 1), 8);
        const auto lines = LinesWith(since, db);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("LevelNo0"), std::string::npos) << lines[0];
    };
    if (geteuid() != 0) return scenario();

    // Root writes through file permissions: play it as an unprivileged user in a child process.
    constexpr uid_t kNobody = 65534;
    // The new owner can then create the file and change permissions, which only an owner or root
    // may do. The folder is handed over before the store has written anything into it.
    ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first: once the user ID is dropped, the process no longer has the right
        // to change its group.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
        scenario();
        // Failures recorded in the child stay in its own memory, so the exit code is what carries
        // them to the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged run failed (see above)";
}

}  // namespace

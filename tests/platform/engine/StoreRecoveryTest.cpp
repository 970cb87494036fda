// The settings store when its files or its disk misbehave: a damaged WAL, a stale read-only index,
// a full disk at launch, and processes killed while they write. Nothing acknowledged is lost,
// and every fault is one log line.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "StoreFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/SqliteStore.h"

using namespace ah;
namespace fs = std::filesystem;

namespace {

// The page size a WAL's header records (big-endian, bytes 8 to 11): a frame is 24 bytes more.
size_t WalPageSize(const std::string& wal) {
    std::ifstream in(wal, std::ios::binary);
    unsigned char h[12] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    return size_t(h[8]) << 24 | size_t(h[9]) << 16 | size_t(h[10]) << 8 | h[11];
}

class StoreRecoveryTest : public test::StoreFolder {
  protected:
    // `body` in a child process, as an unprivileged user when the test runs as root (root writes
    // through file permissions). Fails the test when the child fails.
    void AsUser(const std::function<void()>& body) {
        if (geteuid() != 0) return body();
        constexpr uid_t kNobody = 65534;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            (void)!chown(e.path().c_str(), kNobody, kNobody);
        ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
            body();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the unprivileged run failed (see above)";
    }
    // A child that writes `n` values and is killed before it closes: its WAL holds every commit.
    void KilledWriter(int n) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SqliteStore store(dir);
            for (int i = 1; i <= n; ++i) store.SetInt("Key" + std::to_string(i), i);
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
};

TEST_F(StoreRecoveryTest, ADamagedWalIsKeptAsideAndReportedInOneLine) {
    KilledWriter(20);
    const std::string wal = db + "-wal";
    const size_t frame = 24 + WalPageSize(wal);
    ASSERT_GT(fs::file_size(wal), 32u + 20 * frame);
    {  // one byte of the eighth frame's page flipped: the commits after it would vanish unnoticed
        std::fstream f(wal, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(32 + 7 * frame + 24 + 500));
        f.put('\x7f');
    }
    std::ifstream in(wal, std::ios::binary);
    const std::string damagedWal{std::istreambuf_iterator<char>(in), {}};

    const int since = Log::NextIndex();
    SqliteStore store(dir);
    const auto lines = LinesWith(since, db);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("write-ahead log is damaged at frame 8"), std::string::npos) << lines[0];
    const std::string kept = lines[0].substr(lines[0].find("kept at ") + 8, db.size() + 25);
    const std::string keptPath = kept.substr(0, kept.find(' '));
    std::ifstream copy(keptPath + "-wal", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(copy), {}) == damagedWal) << keptPath;
    EXPECT_TRUE(fs::exists(keptPath));
    EXPECT_EQ(store.GetInt("Key1", 0), 1) << "the commits before the break are still read";
    EXPECT_TRUE(store.IsPersistent());
}

TEST_F(StoreRecoveryTest, ASoundWalAndOneCutShortByAKillAreNotReported) {
    KilledWriter(10);
    {  // a frame header written without its page: the end of a write a kill interrupted
        std::ofstream(db + "-wal", std::ios::binary | std::ios::app) << std::string(24 + 100, '\x01');
    }
    const int since = Log::NextIndex();
    SqliteStore store(dir);
    EXPECT_TRUE(LinesWith(since, db).empty());
    EXPECT_EQ(store.GetInt("Key10", 0), 10);
}

TEST_F(StoreRecoveryTest, AStaleReadOnlyIndexIsRemovedAndWritesWork) {
    {
        SqliteStore store(dir);
        store.SetInt("LevelNo0", 4);
    }
    std::ofstream(db + "-shm", std::ios::binary) << std::string(32768, '\0');
    fs::permissions(db + "-shm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    AsUser([&] {
        int since = Log::NextIndex();
        {
            SqliteStore store(dir);
            const auto lines = LinesWith(since, db);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("removed a read-only index file"), std::string::npos) << lines[0];
            EXPECT_EQ(store.GetInt("LevelNo0", 1), 4);
            since = Log::NextIndex();
            store.SetInt("LevelNo0", 5);
            EXPECT_TRUE(LinesWith(since, db).empty()) << "writes are saved";
        }
        SqliteStore again(dir);
        EXPECT_EQ(again.GetInt("LevelNo0", 1), 5);
    });
}

TEST_F(StoreRecoveryTest, AFullDiskAtLaunchStillReadsProgressAndSavesOnceSpaceReturns) {
    {
        SqliteStore store(dir);
        store.SetInt("LevelNo0", 7);
        store.SetInt("TotalCash", 900);
    }
    // No file may grow: the WAL index cannot be created, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    int since = Log::NextIndex();
    SqliteStore store(dir);
    const auto opened = LinesWith(since, db);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("its values are read"), std::string::npos) << opened[0];
    EXPECT_EQ(store.GetInt("LevelNo0", 1), 7) << "saved progress is read, not replaced by defaults";
    EXPECT_EQ(store.GetInt("TotalCash", 200), 900);

    since = Log::NextIndex();
    store.SetInt("TotalCash", 1400);
    EXPECT_EQ(LinesWith(since, "could not save \"TotalCash\"").size(), 1u) << "a failed write is reported";

    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);  // space again
    std::this_thread::sleep_for(SqliteStore::kRetryInterval + std::chrono::milliseconds(50));
    since = Log::NextIndex();
    store.SetInt("Sound", 0);
    EXPECT_EQ(LinesWith(since, "can be written again").size(), 1u);
    EXPECT_TRUE(store.IsPersistent());
    SqliteStore reread(dir);
    EXPECT_EQ(reread.GetInt("TotalCash", 200), 1400) << "the write that failed is saved now";
    EXPECT_EQ(reread.GetInt("Sound", 1), 0);
    EXPECT_EQ(reread.GetInt("LevelNo0", 1), 7);
}

// A directory the store may not write into (so SQLite cannot create the WAL's index) holding a
// file whose latest commits are only in its WAL: the read-only look still sees them. With the WAL
// started again before the kill, its older frames (already in the file) follow the new ones and
// must not be read over them.
class ReadOnlyLookTest : public StoreRecoveryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadOnlyLookTest, SeesTheCommitsOnlyInTheWal) {
    const bool walStartedAgain = GetParam();
    {  // checkpointed into the file itself by a clean close
        SqliteStore store(dir);
        store.SetInt("LevelNo0", 3);
        store.SetInt("Sound", 0);
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {  // newer values, then killed: they are in the WAL only
        SqliteStore store(dir);
        if (walStartedAgain) {
            for (int i = 0; i < 40; ++i) store.SetInt("Filler" + std::to_string(i), i);
            std::this_thread::sleep_for(SqliteStore::kCheckpointPause + std::chrono::milliseconds(300));
        }
        store.SetInt("LevelNo0", 7);
        store.SetInt("TotalCash", 900);
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(fs::file_size(db + "-wal"), 32u);
    fs::remove(db + "-shm");
    for (const auto& f : {db, db + "-wal"}) fs::permissions(f, fs::perms::owner_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    AsUser([&] {
        const int since = Log::NextIndex();
        SqliteStore store(dir);
        const auto lines = LinesWith(since, db);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("its values are read"), std::string::npos) << lines[0];
        EXPECT_EQ(store.GetInt("LevelNo0", 1), 7) << "the commit in the WAL, not the older one in the file";
        EXPECT_EQ(store.GetInt("TotalCash", 200), 900);
        EXPECT_EQ(store.GetInt("Sound", 1), 0) << "values only in the file are read too";
        if (walStartedAgain) {
            EXPECT_EQ(store.GetInt("Filler39", -1), 39) << "checkpointed before the WAL started again";
        }
    });
    EXPECT_FALSE(fs::exists(db + "-shm")) << "the look changed nothing next to the file";
}

INSTANTIATE_TEST_SUITE_P(Wal, ReadOnlyLookTest, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "StartedAgainBeforeTheKill" : "OneGeneration";
});

// Fifty writers killed at random moments. Each reports a value on a pipe only after SetInt returned:
// every reported value must be there afterwards, and the file must pass the integrity check.
TEST_F(StoreRecoveryTest, FiftyKillsWhileWritingLoseNoAcknowledgedWrite) {
    std::mt19937 rng(1234);
    int acknowledged = 0;
    for (int round = 0; round < 50; ++round) {
        acknowledged =
            KillWriterAfter(std::chrono::microseconds(2000 + rng() % 30000), acknowledged, [&](int fd) {
                SqliteStore store(dir);
                int next = store.GetInt("Counter", 0);
                for (;;) {
                    ++next;
                    store.SetInt("Counter", next);
                    store.SetInt("Key" + std::to_string(next % 50), next);
                    if (write(fd, &next, sizeof next) != sizeof next) _exit(2);
                }
            });
        EXPECT_EQ(IntegrityCheck(db), "ok") << "round " << round;

        SqliteStore check(dir);
        ASSERT_TRUE(check.IsPersistent());
        EXPECT_GE(check.GetInt("Counter", 0), acknowledged) << "round " << round;
        EXPECT_GE(check.GetInt("Key" + std::to_string(acknowledged % 50), 0), acknowledged)
            << "round " << round;
    }
    EXPECT_GT(acknowledged, 50) << "the writers wrote";
}

}  // namespace

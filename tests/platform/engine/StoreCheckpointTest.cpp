// The settings store's WAL over a long run: the checkpointer folds it into the file whenever the
// writes pause and starts it again from its beginning, so the file stops growing, and a process
// killed at any moment of that (or of the writes around it) loses nothing it acknowledged.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "StoreFolder.h"
#include "platform/engine/SqliteStore.h"

using namespace ah;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The WAL header's salts (bytes 16 to 23): new each time the WAL starts again.
std::string WalSalts(const std::string& wal) {
    std::ifstream in(wal, std::ios::binary);
    std::string h(24, '\0');
    if (!in.read(h.data(), 24)) return {};
    return h.substr(16);
}

class StoreCheckpointTest : public test::StoreFolder {
  protected:
    std::string Wal() const { return db + "-wal"; }

    // Waits (a few seconds at most) until the WAL has started again since it held `salts`.
    bool WalStartsAgain(const std::string& salts) const {
        for (int i = 0; i < 500; ++i) {
            const std::string now = WalSalts(Wal());
            if (!now.empty() && now != salts) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

TEST_F(StoreCheckpointTest, TheWalStartsAgainAtEachPauseInsteadOfGrowing) {
    uintmax_t firstRound = 0;
    {
        SqliteStore store(dir);
        ASSERT_TRUE(store.IsPersistent());
        for (int round = 0; round < 4; ++round) {
            const std::string salts = WalSalts(Wal());
            for (int i = 0; i < 300; ++i) store.SetInt("Key" + std::to_string(i % 12), round * 1000 + i);
            ASSERT_TRUE(WalStartsAgain(salts)) << "round " << round << ": the WAL was never checkpointed";
            const uintmax_t size = fs::file_size(Wal());
            if (round == 0) firstRound = size;
            EXPECT_LE(size, firstRound) << "round " << round << ": the WAL grew instead of starting again";
        }
    }
    SqliteStore reread(dir);
    for (int k = 0; k < 12; ++k) {
        const int last = 299 - (299 - k) % 12;  // the last write of key k in the last round
        EXPECT_EQ(reread.GetInt("Key" + std::to_string(k), -1), 3000 + last) << k;
    }
}

TEST_F(StoreCheckpointTest, AWalAKilledRunLeftIsFoldedInAtTheFirstPause) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SqliteStore store(dir);
        for (int i = 1; i <= 200; ++i) store.SetInt("Key" + std::to_string(i), i);
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string salts = WalSalts(Wal());
    ASSERT_FALSE(salts.empty()) << "the killed run left its commits in the WAL";

    SqliteStore store(dir);
    EXPECT_TRUE(WalStartsAgain(salts)) << "the next run never checkpointed the WAL it found";
    EXPECT_EQ(store.GetInt("Key200", 0), 200);
    EXPECT_EQ(IntegrityCheck(db), "ok");
}

TEST_F(StoreCheckpointTest, WritesThatNeverPauseStillHaveTheWalStartedAgainPastItsLimit) {
    const long limitWrites = SqliteStore::kWalLimitBytes / (1024 + 24);  // a new file's 1 KiB pages
    const long writes = 3 * limitWrites;
    {
        SqliteStore store(dir);
        ASSERT_TRUE(store.IsPersistent());
        const std::string salts = WalSalts(Wal());
        for (long i = 0; i < writes; ++i) store.SetInt("Key" + std::to_string(i % 12), int(i));
        // Read at once, long before a pause could have let the checkpointer in.
        EXPECT_NE(WalSalts(Wal()), salts) << "the WAL only grew while the writes went on";
    }
    SqliteStore reread(dir);
    EXPECT_EQ(reread.GetInt("Key0", -1), int((writes - 1) / 12 * 12));
}

// Writers that pause after every burst, so the checkpointer runs between them, killed at random
// moments: during a burst, a checkpoint, or the write that starts the WAL again.
TEST_F(StoreCheckpointTest, KillsAroundCheckpointsLoseNoAcknowledgedWrite) {
    std::mt19937 rng(99);
    int acknowledged = 0;
    for (int round = 0; round < 8; ++round) {
        acknowledged =
            KillWriterAfter(std::chrono::milliseconds(250 + rng() % 600), acknowledged, [&](int fd) {
                SqliteStore store(dir);
                int next = store.GetInt("Counter", 0);
                for (;;) {
                    for (int burst = 0; burst < 50; ++burst) {
                        ++next;
                        store.SetInt("Counter", next);
                        store.SetInt("Key" + std::to_string(next % 30), next);
                        if (write(fd, &next, sizeof next) != sizeof next) _exit(2);
                    }
                    std::this_thread::sleep_for(SqliteStore::kCheckpointPause + 10ms + 1ms * (next % 7));
                }
            });

        EXPECT_EQ(IntegrityCheck(db), "ok") << "round " << round;
        SqliteStore check(dir);
        ASSERT_TRUE(check.IsPersistent());
        EXPECT_GE(check.GetInt("Counter", 0), acknowledged) << "round " << round;
        EXPECT_GE(check.GetInt("Key" + std::to_string(acknowledged % 30), 0), acknowledged)
            << "round " << round;
    }
    EXPECT_GT(acknowledged, 8 * 50) << "the writers wrote past their first pause";
}

}  // namespace

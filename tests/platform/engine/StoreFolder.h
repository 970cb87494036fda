// A fresh temporary folder per test for a settings file of its own, removed afterwards, and the
// log lines the store wrote meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

namespace ah::test {

class StoreFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "autohaul-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        db = (std::filesystem::path(dir) / "settings.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);  // a test may lock it
        std::filesystem::remove_all(dir, ec);
        Log::SetEcho(true);
    }

    /// Log lines written since `since` that mention `fragment`.
    static std::vector<std::string> LinesWith(int since, const std::string& fragment) {
        std::vector<std::string> out;
        for (const auto& l : Log::Since(since))
            if (l.text.find(fragment) != std::string::npos) out.push_back(l.text);
        return out;
    }

    /// SQLite's own verdict on the file ("ok" when sound).
    static std::string IntegrityCheck(const std::string& path) {
        sqlite3* raw = nullptr;
        std::string verdict = "cannot open";
        if (sqlite3_open(path.c_str(), &raw) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        sqlite3_close(raw);
        return verdict;
    }

    /// Runs `writer(fd)` in a child process, which writes each value it has stored (an int) to fd
    /// once SetInt returned, and SIGKILLs it after `after`. The largest value it reported, or
    /// `acknowledged` when it reported none higher.
    template <class Writer>
    static int KillWriterAfter(std::chrono::microseconds after, int acknowledged, Writer&& writer) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        EXPECT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writer(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        std::this_thread::sleep_for(after);
        kill(pid, SIGKILL);
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        int v = 0;
        while (read(fds[0], &v, sizeof v) == sizeof v) acknowledged = std::max(acknowledged, v);
        close(fds[0]);
        return acknowledged;
    }

    std::string dir, db;
};

}  // namespace ah::test

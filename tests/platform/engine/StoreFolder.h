// A fresh temporary folder per test for a settings file of its own, removed afterwards, and the
// log lines the store wrote meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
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

    std::string dir, db;
};

}  // namespace ah::test

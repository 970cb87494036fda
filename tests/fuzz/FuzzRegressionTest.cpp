// Every input a fuzzer ever crashed on (fuzz/regressions/TARGET/), replayed through the same
// target: each must now be refused or taken, never crash (the asan preset also catches memory
// and undefined-behaviour faults).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    void (*run)(const uint8_t*, size_t);
};

TEST(FuzzRegressionTest, EveryInputThatEverCrashedIsHandled) {
    const Target targets[] = {{"scene_loader", ah::fuzz::SceneLoader},
                              {"store_open", ah::fuzz::StoreOpen},
                              {"harness_line", ah::fuzz::HarnessLine}};
    for (const Target& t : targets) {
        const fs::path dir = fs::path(AH_SOURCE_DIR) / "fuzz" / "regressions" / t.name;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            t.run(bytes.data(), bytes.size());
        }
    }
    ah::fuzz::ReleaseWorld();
}

}  // namespace

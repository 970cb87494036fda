// SetInt latency of the SQLite settings store on disk (one committed write per call).
// Reports p50 / p99 / p99.9 / max per call as counters, in microseconds. Goals over 10,000 writes:
// p99 <= 50 us and the worst write <= 1 ms (the WAL is checkpointed on the store's own thread).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

// A fresh data directory next to the build (on disk, not tmpfs), removed afterwards.
struct TempDir {
    TempDir() {
        std::string tmpl = (fs::current_path() / "store-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

void SetIntOnDisk(benchmark::State& state) {
    ah::Log::SetEcho(false);
    TempDir dir;
    if (dir.path.empty()) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    ah::SqliteStore store(dir.path);
    if (!store.IsPersistent()) {
        state.SkipWithError("the store did not open");
        return;
    }
    // The game's working set: a dozen keys, each rewritten over and over.
    const std::vector<std::string> keys = {
        "ModeNo",  "LevelNo0",          "LevelNo1",          "LevelCompleted", "TotalCash",
        "Equiped", "BigTruckUnlocked0", "BigTruckUnlocked1", "Sound",          "Music",
        "Rated",   "WatchBtn"};
    std::vector<double> micros;
    micros.reserve(200000);
    int value = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        store.SetInt(keys[value % keys.size()], value);
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++value;
    }
    std::sort(micros.begin(), micros.end());
    auto pct = [&](double p) { return micros[std::min(micros.size() - 1, size_t(p * micros.size()))]; };
    state.counters["p50_us"] = pct(0.50);
    state.counters["p99_us"] = pct(0.99);
    state.counters["p999_us"] = pct(0.999);
    state.counters["max_us"] = micros.back();
    state.counters["writes"] = double(micros.size());
}

}  // namespace

// Enough calls that dozens of checkpoints (one per SqliteStore::kCheckpointEvery writes) run meanwhile.
BENCHMARK(SetIntOnDisk)->Iterations(10000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

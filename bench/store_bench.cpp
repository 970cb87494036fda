// SetInt latency of the SQLite settings store on disk (one committed write per call), in
// microseconds: p50 / p99 / p99.9 / max per call. Goals over 10,000 writes: p99 <= 50 us and the
// worst write <= 1 ms, with the WAL checkpointed on the store's own thread.
//
// On a busy machine the scheduler takes the CPU away in the middle of some calls (a 4 ms time
// slice shows up as a 4 ms write); those calls are counted apart ("preempted", from the thread's
// involuntary context switches) and max_unpreempted_us is the worst of the others. A call that
// blocked in the kernel (an fsync, a lock) counts in "blocked", with the worst in max_blocked_us.
//
// SetIntBackToBack writes without a pause, so the checkpointer waits; SetIntWithCheckpoints writes
// in bursts of 500 with a pause after each in which the checkpointer folds the WAL into the file
// and starts it again, so the writes after it are measured too.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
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

// The game's working set: a dozen keys, each rewritten over and over.
const std::vector<std::string> kKeys = {
    "ModeNo", "LevelNo0",          "LevelNo1",          "LevelCompleted", "TotalCash", "Equiped",
    "Sound",  "BigTruckUnlocked0", "BigTruckUnlocked1", "Music",          "Rated",     "WatchBtn"};

struct Timings {
    std::vector<double> micros;
    int preempted = 0, blocked = 0;
    double maxUnpreempted = 0, maxBlocked = 0;

    void Time(ah::SqliteStore& store, int value) {
        rusage r0{}, r1{};
        getrusage(RUSAGE_THREAD, &r0);
        const auto t0 = std::chrono::steady_clock::now();
        store.SetInt(kKeys[size_t(value) % kKeys.size()], value);
        const auto t1 = std::chrono::steady_clock::now();
        getrusage(RUSAGE_THREAD, &r1);
        const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
        micros.push_back(us);
        if (r1.ru_nivcsw > r0.ru_nivcsw)
            ++preempted;
        else
            maxUnpreempted = std::max(maxUnpreempted, us);
        if (r1.ru_nvcsw > r0.ru_nvcsw) {
            ++blocked;
            maxBlocked = std::max(maxBlocked, us);
        }
    }

    void Report(benchmark::State& state) {
        std::sort(micros.begin(), micros.end());
        auto pct = [&](double p) { return micros[std::min(micros.size() - 1, size_t(p * micros.size()))]; };
        state.counters["p50_us"] = pct(0.50);
        state.counters["p99_us"] = pct(0.99);
        state.counters["p999_us"] = pct(0.999);
        state.counters["max_us"] = micros.back();
        state.counters["max_unpreempted_us"] = maxUnpreempted;
        state.counters["preempted"] = preempted;
        state.counters["blocked"] = blocked;
        state.counters["max_blocked_us"] = maxBlocked;
        state.counters["writes"] = double(micros.size());
    }
};

bool Open(benchmark::State& state, const TempDir& dir) {
    ah::Log::SetEcho(false);
    if (dir.path.empty()) {
        state.SkipWithError("cannot create a temporary directory");
        return false;
    }
    return true;
}

// Times SetInt on a fresh store; every `burst` writes (0: never) the clock stops for a pause.
void TimeWrites(benchmark::State& state, int burst) {
    TempDir dir;
    if (!Open(state, dir)) return;
    ah::SqliteStore store(dir.path);
    if (!store.IsPersistent()) return state.SkipWithError("the store did not open");
    Timings t;
    t.micros.reserve(200000);
    int value = 0;
    for (auto _ : state) {
        t.Time(store, value++);
        if (burst > 0 && value % burst == 0) {
            state.PauseTiming();
            // Long enough for the checkpointer to notice the pause and finish its fsyncs.
            std::this_thread::sleep_for(ah::SqliteStore::kCheckpointPause + std::chrono::milliseconds(150));
            state.ResumeTiming();
        }
    }
    t.Report(state);
}

void SetIntBackToBack(benchmark::State& state) {
    TimeWrites(state, 0);
}
void SetIntWithCheckpoints(benchmark::State& state) {
    TimeWrites(state, 500);
}

}  // namespace

BENCHMARK(SetIntBackToBack)->Iterations(10000)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetIntWithCheckpoints)->Iterations(10000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

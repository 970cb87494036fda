// Memory over many level loads: the real "GamePlay" scene loaded 1,000 times through the harness
// (the stored mode and level cycle through all 30 levels; a few frames each, so every level
// starts), after 50 loads to warm up. Counters:
//   rss_growth_mib   resident size after the 1,000 loads minus before them, each read after
//                    handing free heap pages back (as the windowed game does once a scene settles)
//   heap_growth_mib  heap in use, the same way (a leak shows here whatever the allocator keeps)
//   peak_rss_mib     the process's peak resident size
//   log_lines_per_load  lines the log keeps in memory (up to its bound) per load
// Goal: growth at most 1 MiB.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "support/BenchGame.h"

namespace {

double Mib(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

double ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

struct Sample {
    double rss, heap;
};

Sample Settled() {
    malloc_trim(0);
    return {ResidentBytes(), HeapInUse()};
}

struct Game : ah::bench::BenchGame {
    int loads = 0;

    // The next of the 30 levels: 20 of mode 0, then 10 of mode 1.
    void LoadNext() {
        int i = loads++ % 30;
        Load(i < 20 ? 0 : 1, i < 20 ? i + 1 : i - 19);
        Do({{"cmd", "frames"}, {"n", 3}});
    }
};

void BM_LevelLoads(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        for (int i = 0; i < 50; ++i) game.LoadNext();
        Sample before = Settled();
        const int logBefore = ah::Log::NextIndex();
        for (int i = 0; i < 1000; ++i) game.LoadNext();
        Sample after = Settled();
        state.counters["log_lines_per_load"] = (ah::Log::NextIndex() - logBefore) / 1000.0;
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        state.counters["rss_growth_mib"] = Mib(after.rss - before.rss);
        state.counters["heap_growth_mib"] = Mib(after.heap - before.heap);
        state.counters["rss_mib"] = Mib(after.rss);
        state.counters["peak_rss_mib"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(BM_LevelLoads)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

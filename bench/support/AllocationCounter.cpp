/*
 * Replaces the global operator new and delete with malloc and free, counting calls to new in an
 * atomic. While tracing is on, new also passes through RecordSite, which tallies identical call
 * stacks in a fixed table. PrintSites sorts that table, prints it and empties it for the next
 * trace.
 */
#include "AllocationCounter.h"

#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};

struct Site {
    std::array<void*, 24> frames{};
    int depth = 0;
    long count = 0;
};
std::array<Site, 256> g_sites;
bool g_tracing = false;
// Breaks recursion: backtrace may itself allocate and so re-enter operator new on this thread.
thread_local bool t_recording = false;

void RecordSite() {
    if (!g_tracing || t_recording) return;
    t_recording = true;
    Site s;
    s.depth = backtrace(s.frames.data(), static_cast<int>(s.frames.size()));
    for (Site& e : g_sites) {
        // Slots fill from the front, so the first zero count ends the used part; once all 256 are
        // taken, a new stack is dropped.
        if (e.count == 0) {
            e = s;
            e.count = 1;
            break;
        }
        if (e.depth == s.depth &&
            std::equal(s.frames.begin(), s.frames.begin() + s.depth, e.frames.begin())) {
            ++e.count;
            break;
        }
    }
    t_recording = false;
}

}  // namespace

long ah::bench::Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

void ah::bench::TraceSites(bool on) {
    static bool warm = false;
    if (on && !warm) {  // the unwinder loads on first use: not inside a traced frame
        void* frames[4];
        backtrace(frames, 4);
        warm = true;
    }
    g_tracing = on;
}

void ah::bench::PrintSites(long frames) {
    std::sort(g_sites.begin(), g_sites.end(), [](const Site& a, const Site& b) { return a.count > b.count; });
    for (const Site& s : g_sites) {
        if (s.count == 0) break;
        std::fprintf(stderr, "-- %.3f allocations per frame from:\n",
                     static_cast<double>(s.count) / static_cast<double>(std::max(frames, 1L)));
        backtrace_symbols_fd(s.frames.data() + 2, s.depth - 2, 2);  // past the recorder and operator new
    }
    g_sites = {};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    RecordSite();
    // A zero-size new must succeed, but malloc(0) may return null, which would throw here.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

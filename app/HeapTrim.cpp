#include "HeapTrim.h"

#include <chrono>
#include <cstdlib>  // the C library's own macros (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ah {

namespace {
// The new scene's first frames build its draw lists and upload them; the temporaries are gone
// by then.
constexpr int kSettleFrames = 3;
// Blocks from this size up get pages of their own. At 1 MB the heap still took the driver's and
// the draw lists' blocks of a few hundred kB; freed between live small ones, their pages stayed
// resident and the heap grew level after level (a 10-minute session: 12 to 21 MB free in the heap
// at each level's end, against 3 to 7 MB at 128 kB). Below 96 kB it costs more than it saves: the
// software renderer's per-frame blocks of just over 64 kB then go to the system and back every
// frame (150 level frames: 4.3 million page faults and 11 s of system time at 64 kB, against 0.16
// to 0.2 million and 0.5 to 0.6 s at 96 and 128 kB).
constexpr int kOwnPagesFrom = 96 * 1024;
}  // namespace

void HeapTrim::Configure() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
}

HeapTrim::HeapTrim() {
#if defined(__GLIBC__)
    thread_ = std::thread([this] { Run(); });
#endif
}

HeapTrim::~HeapTrim() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void HeapTrim::AfterFrame(const void* scene) {
    if (scene != scene_) {
        scene_ = scene;
        framesSinceChange_ = 0;
        return;
    }
    if (framesSinceChange_ < 0 || ++framesSinceChange_ < kSettleFrames) return;
    framesSinceChange_ = -1;
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_ = true;
    }
    wake_.notify_one();
}

void HeapTrim::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return asked_ || stopping_; });
        if (stopping_) return;
        asked_ = false;
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        lock.lock();
        ++trims_;
        if (ms > longestMs_) longestMs_ = ms;
    }
}

int HeapTrim::Trims() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return trims_;
}

double HeapTrim::LongestMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return longestMs_;
}

}  // namespace ah

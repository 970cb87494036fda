#include "HeapTrim.h"

#include <cstdlib>  // the C library's own macros (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ah {

namespace {
// The new scene's first frames build its draw lists and upload them; the temporaries are gone
// by then.
constexpr int kSettleFrames = 3;
// While a scene runs: what its rebuilds and the driver free between two trims stays resident at
// most this long. A trim with little to give back takes well under a millisecond.
constexpr std::chrono::seconds kEvery{5};
}  // namespace

void HeapTrim::Configure() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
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
    const auto now = std::chrono::steady_clock::now();
    bool ask = false;
    if (scene != scene_) {
        scene_ = scene;
        framesSinceChange_ = 0;
    } else if (framesSinceChange_ >= 0 && ++framesSinceChange_ >= kSettleFrames) {
        framesSinceChange_ = -1;
        ask = true;
    } else if (scene && framesSinceChange_ < 0 && now - lastAsked_ >= kEvery) {
        ask = true;
    }
    if (!ask || !thread_.joinable()) return;
    lastAsked_ = now;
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

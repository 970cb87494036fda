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
}  // namespace

void HeapTrim::Configure() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void HeapTrim::AfterFrame(const void* scene) {
    if (scene != scene_) {
        scene_ = scene;
        framesSinceChange_ = 0;
        return;
    }
    if (framesSinceChange_ < 0 || ++framesSinceChange_ < kSettleFrames) return;
    framesSinceChange_ = -1;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace ah

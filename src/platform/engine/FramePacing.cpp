#include "platform/engine/FramePacing.h"

namespace ah {

namespace {
// Rates a display may plausibly report; anything else is a driver's guess.
constexpr int kSlowestHz = 30, kFastestHz = 500;
}  // namespace

FramePacing::FramePacing(Clock& clock, bool paced, bool vsync, int refreshHz)
    : clock_(clock), paced_(paced), vsync_(paced && vsync), frameStart_(clock.Now()) {
    if (refreshHz >= kSlowestHz && refreshHz <= kFastestHz) targetHz_ = refreshHz;
}

bool FramePacing::BeginFrame(bool visible) {
    if (visible) return true;
    clock_.WaitForEvent(kHiddenWait);
    frameStart_ = clock_.Now();  // shown again: the next frame is one period from here, no rush
    return false;
}

void FramePacing::EndFrame() {
    if (!paced_) return;
    const double now = clock_.Now();
    const double due = frameStart_ + 1.0 / targetHz_;
    if (now < due - (vsync_ ? kVsyncSlack : 0.0)) {
        clock_.SleepUntil(due);
        frameStart_ = due;
    } else {
        frameStart_ = now;
    }
}

}  // namespace ah

/*
 * Logs failed frames through FaultLog and lets the loop go on until the sixtieth failure in a row.
 */
#include "platform/engine/FrameGuard.h"

#include "platform/engine/FaultLog.h"

namespace ah {

bool FrameGuard::Faulted(const std::string& fault) {
    lastFault_ = "Frame failed: " + fault;
    FaultLog::Repeating(lastFault_);
    if (++faultedInARow_ < kMaxFaultedFramesInARow) return true;
    quitMessage_ = "every frame fails, quitting: " + fault;
    return false;
}

}  // namespace ah

#include "platform/engine/FrameGuard.h"

#include <exception>

#include "platform/engine/FaultLog.h"

namespace ah {

bool FrameGuard::Run(const std::function<void()>& frame) {
    std::string fault;
    try {
        frame();
        faultedInARow_ = 0;
        return true;
    } catch (const std::exception& e) {
        fault = e.what();
    } catch (...) {
        fault = "unknown exception";
    }
    lastFault_ = "Frame failed: " + fault;
    FaultLog::Repeating(lastFault_);
    if (++faultedInARow_ < kMaxFaultedFramesInARow) return true;
    quitMessage_ = "every frame fails, quitting: " + fault;
    return false;
}

}  // namespace ah

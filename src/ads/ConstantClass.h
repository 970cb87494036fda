// Process-wide ad state under the name the placements use: the app-open ad is asked for at most
// once per process. The flag itself lives in core/ProcessFlags, so there is exactly one.
#pragma once

#include "core/ProcessFlags.h"

namespace ah {

class ConstantClass {
  public:
    /// False at process start; set by the main menu once it has asked for the app-open ad.
    static inline bool& appOpenAdOneTime = ProcessFlags::appOpenAdOneTime;
};

}  // namespace ah

/*
 * Formats a rewarded video's outcome as one line of text and writes it to the log at info level.
 */
#include "ads/RewardedLog.h"

#include "platform/engine/Log.h"

namespace ah::RewardedLog {

std::string Line(bool completed, const std::string& advertiser) {
    return "Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False");
}

void Write(bool completed, const std::string& advertiser) {
    Log::Info(Line(completed, advertiser));
}

}  // namespace ah::RewardedLog

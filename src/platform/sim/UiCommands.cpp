// Harness commands that act as the player on UI widgets: click, pointer, toggle.
#include "platform/sim/CommandArgs.h"
#include "platform/sim/Harness.h"

namespace ah {

using namespace sim;

Json Harness::Click(const Json&) {
    throw CommandError("the UI is not available yet");
}
Json Harness::Pointer(const Json&) {
    throw CommandError("the UI is not available yet");
}
Json Harness::Toggle(const Json&) {
    throw CommandError("the UI is not available yet");
}

}  // namespace ah

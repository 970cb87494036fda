// Harness command for what the operating system does to the app: {"cmd":"app","event":
// "background"} (focus lost, minimised, phone sent away) and "back" (the back key, Esc).
#include "gameplay/AppLifecycle.h"
#include "platform/sim/CommandArgs.h"
#include "platform/sim/Harness.h"

namespace ah {

using namespace sim;

Json Harness::App(const Json& c) {
    std::string event = NeedString(c, "event");
    Scene& scene = RunningScene();
    if (event == "background") return {{"took", app::PauseForBackground(scene)}};
    if (event == "back") return {{"took", app::Back(scene)}};
    throw CommandError("\"event\" must be background or back, not \"" + event + "\"");
}

}  // namespace ah

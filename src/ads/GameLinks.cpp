#include "ads/GameLinks.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace ah::GameLinks {

std::string CrossPromo(int index) {
    return "crossPromo" + std::to_string(index);
}

bool Open(const std::string& name) {
    // Scene data names a link; it never supplies one, so a changed scene cannot send the player
    // anywhere the links config does not list.
    std::string url = Application::Link(name);
    if (url.empty()) {
        Log::Warning("No link named '" + name + "' in config/links.json; nothing opened");
        return false;
    }
    return Application::OpenURL(url);
}

}  // namespace ah::GameLinks

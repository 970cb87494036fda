#include "ads/GameLinks.h"

#include "platform/engine/Application.h"

namespace ah::GameLinks {

std::string CrossPromo(int index) {
    return "crossPromo" + std::to_string(index);
}

bool Open(const std::string& nameOrUrl) {
    std::string url = Application::Link(nameOrUrl);
    if (url.empty()) url = nameOrUrl;
    return Application::OpenURL(url);
}

}  // namespace ah::GameLinks

/*
 * Keeps process-wide state behind static calls: the links opened, a quit flag and two replaceable
 * functions. OpenURL checks a link, records it and then passes it to the opener if one is set, so
 * a run without an opener still has the record. Quit only raises the flag that QuitRequested
 * reports.
 */
#include "platform/engine/Application.h"

#include "platform/engine/LinkConfig.h"
#include "platform/engine/Log.h"

namespace ah {
namespace {
struct AppState {
    std::vector<std::string> opened;
    bool quit = false;
    std::function<void(const std::string&)> opener;
    std::function<std::string(const std::string&)> links;
};
// Built on first use, so calls made during static initialisation find it ready.
AppState& State() {
    static AppState s;
    return s;
}
}  // namespace

bool Application::OpenURL(const std::string& url) {
    if (!LinkConfig::IsWebUrl(url)) {
        Log::Warning("Refused to open link '" + url + "': only well-formed http and https links are opened");
        return false;
    }
    State().opened.push_back(url);
    if (State().opener) State().opener(url);
    return true;
}

const std::vector<std::string>& Application::OpenedLinks() {
    return State().opened;
}
void Application::Quit() {
    State().quit = true;
}
bool Application::QuitRequested() {
    return State().quit;
}
void Application::SetOpener(std::function<void(const std::string&)> opener) {
    State().opener = std::move(opener);
}
// The installed opener and link lookup stay as they are.
void Application::ResetForTests() {
    State().opened.clear();
    State().quit = false;
}
std::string Application::Link(const std::string& name) {
    return State().links ? State().links(name) : LinkConfig::Lookup(name);
}
void Application::SetLinks(std::function<std::string(const std::string&)> lookup) {
    State().links = std::move(lookup);
}

}  // namespace ah

// Process-level services: opening links (http and https only) and the quit request.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ah {

class Application {
  public:
    /// Open a link in the system browser. Anything but http:// or https:// is refused and logged.
    /// Returns whether the link was handed on.
    static bool OpenURL(const std::string& url);
    /// Links opened so far in this process (harness "links").
    static const std::vector<std::string>& OpenedLinks();
    /// Ask the game to quit at the end of the frame.
    static void Quit();
    static bool QuitRequested();
    /// The app installs the real opener (SDL); headless runs only record.
    static void SetOpener(std::function<void(const std::string&)> opener);
    static void ResetForTests();
    /// Links configured for the game (assets/config/links.json), by name; empty when unset.
    static std::string Link(const std::string& name);
    static void SetLinks(std::function<std::string(const std::string&)> lookup);
};

}  // namespace ah

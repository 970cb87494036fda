// The game's links (store page, privacy policy, developer page, cross-promotion pages), read from
// one config file, assets/config/links.json: a JSON object of link name -> URL. Application::Link
// reads it through here unless a lookup of its own was installed.
#pragma once

#include <map>
#include <string>

namespace ah::LinkConfig {

/// An absolute http(s) URL with a host, of URL characters only: no spaces, quotes, control or
/// shell characters (a link goes to the system's URL opener).
bool IsWebUrl(const std::string& url);
/// Parse a links file. Entries whose value is not a string or not a web URL are skipped with a
/// warning; a missing or unreadable file gives no links and logs the path and the reason.
std::map<std::string, std::string> Read(const std::string& path);
/// The link named `name` in ASSETS/config/links.json of the running engine (read once per assets
/// folder); empty when unset or when there is no engine.
std::string Lookup(const std::string& name);

}  // namespace ah::LinkConfig

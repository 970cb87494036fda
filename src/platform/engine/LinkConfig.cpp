/*
 * Loads named links from the assets folder and hands them out by name. Lookup calls Read when the
 * assets path differs from the one last loaded, and Read keeps just the entries IsWebUrl accepts.
 * Callers get an empty string for a name that was skipped or is absent.
 */
#include "platform/engine/LinkConfig.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ah::LinkConfig {

bool IsWebUrl(const std::string& url) {
    size_t rest;
    if (url.rfind("https://", 0) == 0)
        rest = 8;
    else if (url.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url.size() > 2000) return false;
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!&+,=%";
    for (char c : url)
        if (!std::isalnum(static_cast<unsigned char>(c)) && kAllowed.find(c) == std::string_view::npos)
            return false;
    return true;
}

std::map<std::string, std::string> Read(const std::string& path) {
    std::map<std::string, std::string> links;
    std::ifstream in(path);
    if (!in) {
        Log::Warning("Links config " + path + " couldn't be read: " + std::strerror(errno));
        return links;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the warning below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions*/ false);
    if (!doc.is_object()) {
        Log::Warning("Links config " + path + " is not a JSON object of name -> link");
        return links;
    }
    for (auto& [name, value] : doc.items()) {
        if (!value.is_string())
            Log::Warning("Links config " + path + ": '" + name + "' is not a string; skipped");
        else if (!IsWebUrl(value.get<std::string>()))
            Log::Warning("Links config " + path + ": '" + name + "' is not an http(s) URL; skipped");
        else
            links[name] = value.get<std::string>();
    }
    return links;
}

std::string Lookup(const std::string& name) {
    if (!Engine::Exists()) return {};
    static std::string loadedFrom;
    static std::map<std::string, std::string> links;
    const std::string path = Engine::Current().AssetsDir() + "/config/links.json";
    // The path is remembered even when the read fails, so a missing file is warned about once
    // rather than at every lookup.
    if (path != loadedFrom) {
        links = Read(path);
        loadedFrom = path;
    }
    auto it = links.find(name);
    return it == links.end() ? std::string() : it->second;
}

}  // namespace ah::LinkConfig

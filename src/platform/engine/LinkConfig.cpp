#include "platform/engine/LinkConfig.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ah::LinkConfig {

std::map<std::string, std::string> Read(const std::string& path) {
    std::map<std::string, std::string> links;
    std::ifstream in(path);
    if (!in) {
        Log::Warning("Links config " + path + " couldn't be read: " + std::strerror(errno));
        return links;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions*/ false);
    if (!doc.is_object()) {
        Log::Warning("Links config " + path + " is not a JSON object of name -> link");
        return links;
    }
    for (auto& [name, value] : doc.items()) {
        if (value.is_string())
            links[name] = value.get<std::string>();
        else
            Log::Warning("Links config " + path + ": '" + name + "' is not a string; skipped");
    }
    return links;
}

std::string Lookup(const std::string& name) {
    if (!Engine::Exists()) return {};
    static std::string loadedFrom;
    static std::map<std::string, std::string> links;
    const std::string path = Engine::Current().AssetsDir() + "/config/links.json";
    if (path != loadedFrom) {
        links = Read(path);
        loadedFrom = path;
    }
    auto it = links.find(name);
    return it == links.end() ? std::string() : it->second;
}

}  // namespace ah::LinkConfig

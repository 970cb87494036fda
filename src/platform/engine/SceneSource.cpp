// Reading and parsing of scene and prefab files. Touches no engine state (not even the log), so
// a background load runs it on a worker thread.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/engine/SceneLoader.h"

namespace ah {

namespace {

// Scene and prefab names come from scene data and become file paths: keep them inside their
// folder (plain segments, no "..", no absolute paths, no backslashes).
bool IsSafeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' ||
                  c == '.'))
                return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

bool ReadText(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    out = ss.str();
    return true;
}

bool ParseText(const std::string& text, Json& out, std::string& error) {
    try {
        out = Json::parse(text, nullptr, true, /*ignore_comments*/ true);
        return true;
    } catch (const Json::parse_error& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
}

// Every prefab name used by instances in `j` (objects, children, nested objects).
void CollectPrefabNames(const Json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        auto it = j.find("prefab");
        if (it != j.end() && it->is_string()) out.push_back(it->get<std::string>());
        for (const char* key : {"objects", "children"}) {
            auto c = j.find(key);
            if (c != j.end() && c->is_array())
                for (const Json& child : *c) CollectPrefabNames(child, out);
        }
    }
}

void ReadPrefabs(const std::string& assetsDir, SceneSource& src) {
    std::vector<std::string> queue;
    CollectPrefabNames(src.doc, queue);
    while (!queue.empty()) {
        std::string name = std::move(queue.back());
        queue.pop_back();
        if (src.prefabs.count(name)) continue;
        SceneSource::PrefabFile& pf = src.prefabs[name];
        pf.file = "prefabs/" + name + ".json";
        if (!IsSafeAssetName(name)) {
            pf.error = "bad prefab name \"" + name + "\"";
            continue;
        }
        std::string text;
        if (!ReadText(assetsDir + "/" + pf.file, text, pf.error)) continue;
        Json doc;
        if (!ParseText(text, doc, pf.error)) continue;
        if (!doc.is_object()) {
            pf.error = "a prefab file holds one object";
            continue;
        }
        pf.doc = std::move(doc);
        CollectPrefabNames(pf.doc, queue);
    }
}

}  // namespace

SceneSource ParseSceneSource(const std::string& assetsDir, const std::string& name, const std::string& text,
                             const std::string& file) {
    SceneSource src;
    src.name = name;
    src.file = file.empty() ? "scenes/" + name + ".json" : file;
    std::string error;
    if (!ParseText(text, src.doc, error)) {
        src.errors.push_back(src.file + ": " + error);
        src.doc = Json();
        return src;
    }
    ReadPrefabs(assetsDir, src);
    return src;
}

SceneSource ReadSceneSource(const std::string& assetsDir, const std::string& name) {
    std::string file = "scenes/" + name + ".json";
    if (!IsSafeAssetName(name)) {
        SceneSource src;
        src.name = name;
        src.file = file;
        src.errors.push_back(file + ": bad scene name \"" + name + "\"");
        return src;
    }
    std::string text, error;
    if (!ReadText(assetsDir + "/" + file, text, error)) {
        SceneSource src;
        src.name = name;
        src.file = file;
        src.errors.push_back(file + ": " + error);
        return src;
    }
    return ParseSceneSource(assetsDir, name, text, file);
}

}  // namespace ah

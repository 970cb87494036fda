// Reading and parsing of scene and prefab files. Touches no engine state (not even the log), so
// a background load runs it on a worker thread.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/engine/SceneDocuments.h"
#include "platform/engine/SceneLoader.h"

namespace ah {

namespace {

// Scene and prefab names come from scene data and become file paths: keep them inside their
// folder (plain segments, no "..", no absolute paths, no backslashes).
bool IsSafeAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' ||
                  c == '.'))
                return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool ReadText(const std::string& path, simdjson::padded_string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    auto size = static_cast<size_t>(in.tellg());
    in.seekg(0);
    simdjson::padded_string text(size);
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    out = std::move(text);
    return true;
}

bool Parse(const simdjson::padded_string& text, ParsedFile& pf) {
    pf.parser = std::make_unique<simdjson::dom::parser>();
    auto err = pf.parser->parse(text).get(pf.root);
    if (!err) return true;
    // The fast parser does not say where: ask the other one for the line and column.
    try {
        Json located = Json::parse(std::string_view(text.data(), text.size()));
        (void)located;
        pf.error = std::string("malformed JSON: ") + simdjson::error_message(err);
    } catch (const Json::parse_error& e) {
        pf.error = std::string("malformed JSON: ") + e.what();
    }
    pf.parser.reset();
    return false;
}

// Every prefab name used by instances under `e` (objects, children).
void CollectPrefabNames(doc::Element e, std::vector<std::string>& out) {
    doc::Object o;
    if (!doc::AsObject(e, o)) return;
    doc::Element p;
    std::string_view name;
    if (doc::Member(o, "prefab", p) && doc::AsString(p, name)) out.emplace_back(name);
    for (const char* key : {"objects", "children"}) {
        doc::Element c;
        doc::List list;
        if (doc::Member(o, key, c) && doc::AsList(c, list))
            for (doc::Element child : list) CollectPrefabNames(child, out);
    }
}

void ReadPrefabs(const std::string& assetsDir, SceneDocuments& docs) {
    std::vector<std::string> queue;
    CollectPrefabNames(docs.scene.root, queue);
    while (!queue.empty()) {
        std::string name = std::move(queue.back());
        queue.pop_back();
        if (docs.prefabs.count(name)) continue;
        ParsedFile& pf = docs.prefabs[name];
        pf.file = "prefabs/" + name + ".json";
        if (!IsSafeAssetName(name)) {
            pf.error = "bad prefab name \"" + name + "\"";
            continue;
        }
        simdjson::padded_string text;
        if (!ReadText(assetsDir + "/" + pf.file, text, pf.error) || !Parse(text, pf)) continue;
        if (pf.root.type() != doc::Kind::OBJECT) {
            pf.error = "a prefab file holds one object";
            continue;
        }
        CollectPrefabNames(pf.root, queue);
    }
}

SceneSource Failed(const std::string& name, const std::string& file, const std::string& error) {
    SceneSource src;
    src.name = name;
    src.file = file;
    src.errors.push_back(file + ": " + error);
    return src;
}

SceneSource FromText(const std::string& assetsDir, const std::string& name,
                     const simdjson::padded_string& text, const std::string& file) {
    auto docs = std::make_shared<SceneDocuments>();
    docs->scene.file = file;
    if (!Parse(text, docs->scene)) return Failed(name, file, docs->scene.error);
    ReadPrefabs(assetsDir, *docs);
    SceneSource src;
    src.name = name;
    src.file = file;
    src.assetsDir = assetsDir;
    src.docs = std::move(docs);
    return src;
}

}  // namespace

namespace doc {

Json ToJson(Element e) {
    switch (e.type()) {
        case Kind::ARRAY: {
            Json out = Json::array();
            for (Element v : List(e)) out.push_back(ToJson(v));
            return out;
        }
        case Kind::OBJECT: {
            Json out = Json::object();
            for (auto [key, v] : Object(e)) out[std::string(key)] = ToJson(v);
            return out;
        }
        case Kind::INT64:
            return int64_t(e);
        case Kind::UINT64:
            return uint64_t(e);
        case Kind::DOUBLE:
            return double(e);
        case Kind::STRING:
            return std::string(std::string_view(e));
        case Kind::BOOL:
            return bool(e);
        case Kind::NULL_VALUE:
            return Json();
    }
    return Json();
}

}  // namespace doc

SceneSource ParseSceneSource(const std::string& assetsDir, const std::string& name, const std::string& text,
                             const std::string& file) {
    return FromText(assetsDir, name, simdjson::padded_string(text),
                    file.empty() ? "scenes/" + name + ".json" : file);
}

SceneSource ReadSceneSource(const std::string& assetsDir, const std::string& name) {
    std::string file = "scenes/" + name + ".json";
    if (!IsSafeAssetName(name)) return Failed(name, file, "bad scene name \"" + name + "\"");
    simdjson::padded_string text;
    std::string error;
    if (!ReadText(assetsDir + "/" + file, text, error)) return Failed(name, file, error);
    return FromText(assetsDir, name, text, file);
}

}  // namespace ah

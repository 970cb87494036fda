// Reading and parsing of scene and prefab files. Touches no engine state (not even the log), so
// a background load runs it on a worker thread.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/AssetPath.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/SceneDocuments.h"
#include "platform/engine/SceneLoader.h"

namespace ah {

namespace {

constexpr size_t kMaxFileBytes = size_t(256) << 20;  // far above any scene; a bound on the buffer
constexpr int kMaxNesting = 512;                     // scenes nest a few dozen levels

// Regular files only: a directory reports a nonsense size and a FIFO blocks the open and the
// read forever, so the file is opened without blocking and checked before anything is read.
bool ReadText(const std::string& path, simdjson::padded_string& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    auto size = static_cast<size_t>(st.st_size);
    if (size > kMaxFileBytes) {
        error = "cannot read " + path + ": " + std::to_string(size) + " bytes is too large";
        return false;
    }
    simdjson::padded_string text(size);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, text.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot read " + path + ": " + (n < 0 ? std::strerror(errno) : "file shrank while read");
            return false;
        }
        done += static_cast<size_t>(n);
    }
    out = std::move(text);
    return true;
}

bool Parse(const simdjson::padded_string& text, ParsedFile& pf) {
    std::string_view view(text.data(), text.size());
    // Numbers out of range and absurd nesting are refused up front, with the line and the field.
    JsonText::Problem problem;
    if (JsonText::FindProblem(view, kMaxNesting, problem)) {
        pf.error = JsonText::Describe(problem);
        return false;
    }
    pf.parser = std::make_unique<simdjson::dom::parser>();
    auto err = pf.parser->parse(text).get(pf.root);
    if (!err) return true;
    // The fast parser does not say where: ask the other one for the line and column.
    pf.error = std::string("malformed JSON: ") + simdjson::error_message(err);
    try {
        Json located = Json::parse(view);
        (void)located;
    } catch (const Json::exception& e) {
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
        if (!AssetPath::IsSafe(name)) {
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
    if (!AssetPath::IsSafe(name)) return Failed(name, file, "bad scene name \"" + name + "\"");
    simdjson::padded_string text;
    std::string error;
    if (!ReadText(assetsDir + "/" + file, text, error)) return Failed(name, file, error);
    return FromText(assetsDir, name, text, file);
}

}  // namespace ah

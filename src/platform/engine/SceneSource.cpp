// Reading and parsing of scene and prefab files. Touches no engine state (not even the log), so
// a background load runs it on a worker thread.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/engine/AssetPath.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/SceneDocuments.h"
#include "platform/engine/SceneLoader.h"

namespace ah {

namespace {

constexpr size_t kMaxFileBytes = size_t(256) << 20;  // far above any scene; a bound on the buffer
constexpr int kMaxNesting = 512;                     // scenes nest a few dozen levels

// A scene or prefab file opened for reading. Regular files only: a directory reports a nonsense
// size and a FIFO blocks the open and the read forever, so the file is opened without blocking
// and checked before anything is read.
class RegularFile {
  public:
    explicit RegularFile(const std::string& path)
        : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), openErrno_(errno) {}
    ~RegularFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Its size, or false with `error` set when it did not open or is not a regular file.
    bool Size(size_t& size, std::string& error) const {
        if (fd_ < 0) {
            error = "cannot open " + path_ + ": " + std::strerror(openErrno_);
            return false;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            error = "cannot read " + path_ + ": " + std::strerror(errno);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "cannot read " + path_ + ": not a regular file";
            return false;
        }
        size = static_cast<size_t>(st.st_size);
        return true;
    }

    // Up to n bytes, read again when interrupted: the count, 0 at the end, -1 on an error.
    ssize_t Read(char* to, size_t n) const {
        ssize_t got;
        do got = ::read(fd_, to, n);
        while (got < 0 && errno == EINTR);
        return got;
    }

  private:
    std::string path_;
    int fd_;
    int openErrno_;
};

bool ReadText(const std::string& path, simdjson::padded_string& out, std::string& error) {
    RegularFile file(path);
    size_t size = 0;
    if (!file.Size(size, error)) return false;
    if (size > kMaxFileBytes) {
        error = "cannot read " + path + ": " + std::to_string(size) + " bytes is too large";
        return false;
    }
    simdjson::padded_string text(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = file.Read(text.data() + done, size - done);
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
    // The document outlives the parser: the parser's work buffers (four bytes per byte of text)
    // go as soon as the tape is written.
    pf.document = std::make_unique<simdjson::dom::document>();
    simdjson::dom::parser parser;
    auto err = parser.parse_into_document(*pf.document, text.data(), text.size(), false).get(pf.root);
    if (!err) return true;
    // The fast parser does not say where: ask the other one for the line and column.
    pf.error = std::string("malformed JSON: ") + simdjson::error_message(err);
    try {
        Json located = Json::parse(view);
        (void)located;
    } catch (const Json::exception& e) {
        pf.error = std::string("malformed JSON: ") + e.what();
    }
    pf.document.reset();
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

// The bytes a source was made from, kept so a later load can tell the files are unchanged.
struct KeptFile {
    std::string path;
    simdjson::padded_string text;
};

void ReadPrefabs(const std::string& assetsDir, SceneDocuments& docs, std::vector<KeptFile>* keep) {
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
        std::string path = assetsDir + "/" + pf.file;
        if (!ReadText(path, text, pf.error) || !Parse(text, pf)) continue;
        if (pf.root.type() != doc::Kind::OBJECT) {
            pf.error = "a prefab file holds one object";
            continue;
        }
        CollectPrefabNames(pf.root, queue);
        if (keep) keep->push_back(KeptFile{std::move(path), std::move(text)});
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
                     const simdjson::padded_string& text, const std::string& file,
                     std::vector<KeptFile>* keep = nullptr) {
    auto docs = std::make_shared<SceneDocuments>();
    docs->scene.file = file;
    if (!Parse(text, docs->scene)) return Failed(name, file, docs->scene.error);
    ReadPrefabs(assetsDir, *docs, keep);
    doc::CollectPlans(docs->scene.root, docs->plans);
    if (doc::Object root; doc::AsObject(docs->scene.root, root))
        if (doc::Element objects; doc::Member(root, "objects", objects))
            docs->objectCount = doc::CountObjects(objects);
    for (auto& [prefab, pf] : docs->prefabs)
        if (pf.error.empty()) doc::CollectPlans(pf.root, docs->plans);
    std::sort(docs->plans.begin(), docs->plans.end(),
              [](const auto& a, const auto& b) { return std::less<const char*>()(a.first, b.first); });
    SceneSource src;
    src.name = name;
    src.file = file;
    src.assetsDir = assetsDir;
    src.docs = std::move(docs);
    return src;
}

// True when the file at `path` holds exactly `text`. Read in chunks and compared as it comes,
// so checking a big scene needs no second copy of it.
bool SameBytes(const std::string& path, const simdjson::padded_string& text) {
    RegularFile file(path);
    size_t size = 0;
    std::string error;
    if (!file.Size(size, error) || size != text.size()) return false;
    char chunk[64 * 1024];
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = file.Read(chunk, std::min(sizeof chunk, text.size() - done));
        if (n <= 0 || std::memcmp(chunk, text.data() + done, static_cast<size_t>(n)) != 0) return false;
        done += static_cast<size_t>(n);
    }
    char more;
    return file.Read(&more, 1) == 0;  // nothing beyond the size it had a moment ago
}

// Sources kept between loads: every level loads the same GamePlay scene (1.9 MB of text), and
// its check and parse were a fifth of each level load. An entry is handed out again only while
// its scene file and every prefab file it read hold the same bytes; a source is immutable, so
// engines and threads share it freely. Failed reads and parses are never kept.
class SourceCache {
  public:
    static SourceCache& Get() {
        static SourceCache cache;
        return cache;
    }

    bool Find(const std::string& key, SceneSource& out) {
        std::shared_ptr<const Entry> e;
        {
            std::lock_guard lock(mutex_);
            for (auto& entry : entries_)
                if (entry->key == key) e = entry;
        }
        if (!e) return false;
        for (const KeptFile& f : e->files)
            if (!SameBytes(f.path, f.text)) {
                Drop(key);
                return false;
            }
        std::lock_guard lock(mutex_);
        auto it = std::find(entries_.begin(), entries_.end(), e);
        if (it != entries_.end()) std::rotate(it, it + 1, entries_.end());  // most recent last
        out = e->source;
        return true;
    }

    void Keep(const std::string& key, std::vector<KeptFile> files, const SceneSource& source) {
        auto e = std::make_shared<Entry>(Entry{key, std::move(files), source});
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const auto& x) { return x->key == key; });
        if (entries_.size() >= kEntries) entries_.erase(entries_.begin());
        entries_.push_back(std::move(e));
    }

    void Drop(const std::string& key) {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const auto& x) { return x->key == key; });
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

  private:
    static constexpr size_t kEntries = 2;  // the menu and the level; a third scene replaces the older
    struct Entry {
        std::string key;
        std::vector<KeptFile> files;  // the scene file first, then its prefabs
        SceneSource source;
    };
    std::mutex mutex_;
    std::vector<std::shared_ptr<const Entry>> entries_;  // least recently used first
};

bool Usable(const SceneSource& src) {
    if (!src.docs || !src.errors.empty() || !src.docs->scene.error.empty()) return false;
    for (auto& [name, pf] : src.docs->prefabs)
        if (!pf.error.empty()) return false;
    return true;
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

namespace {

EntryPlan MakePlan(Object fields, const TypeInfo* type) {
    EntryPlan plan;
    plan.type = type;
    if (Element on; Member(fields, "enabled", on)) {
        bool b;
        plan.enabled = on.get_bool().get(b) ? EntryPlan::Enabled::NotABool
                       : b                  ? EntryPlan::Enabled::On
                                            : EntryPlan::Enabled::Off;
    }
    for (auto [key, value] : fields)
        if (key != "type" && key != "enabled") {
            const FieldInfo* f = type ? type->FindField(std::string(key)) : nullptr;
            plan.values.push_back({key, ToJson(value), f});
            plan.unknown |= type && !f;
        }
    if (type)
        for (const FieldInfo& f : type->fields)
            for (size_t i = 0; i < plan.values.size(); ++i)
                if (plan.values[i].field == &f) {  // the first value given for it
                    plan.order.push_back(static_cast<uint32_t>(i));
                    break;
                }
    return plan;
}

void AddPlan(Object fields, const TypeInfo* type, std::vector<SceneDocuments::Planned>& out) {
    for (auto field : fields) {
        out.emplace_back(field.key.data(), MakePlan(fields, type));
        return;
    }
}

const TypeInfo* TypeNamed(std::string_view name) {
    return Registry::Get().Find(std::string(name));
}

}  // namespace

size_t CountObjects(Element list) {
    List l;
    if (!AsList(list, l)) return 0;
    size_t n = 0;
    for (Element e : l) {
        ++n;
        Object o;
        Element c;
        if (AsObject(e, o) && Member(o, "children", c)) n += CountObjects(c);
    }
    return n;
}

void CollectPlans(Element e, std::vector<SceneDocuments::Planned>& out) {
    Object o;
    if (!AsObject(e, o)) return;
    Element c;
    List list;
    if (Member(o, "components", c) && AsList(c, list))
        for (Element comp : list) {
            Object fields;
            Element t;
            std::string_view typeName;
            if (!AsObject(comp, fields)) continue;
            const TypeInfo* type =
                Member(fields, "type", t) && AsString(t, typeName) ? TypeNamed(typeName) : nullptr;
            AddPlan(fields, type, out);
        }
    Object overrides;
    if (Member(o, "overrides", c) && AsObject(c, overrides))
        for (auto [path, ov] : overrides) {
            Object types;
            if (!AsObject(ov, types)) continue;
            for (auto [type, fields] : types) {  // pose keys are no objects: skipped
                Object fo;
                if (AsObject(fields, fo)) AddPlan(fo, TypeNamed(type), out);
            }
        }
    for (const char* key : {"objects", "children"})
        if (Member(o, key, c) && AsList(c, list))
            for (Element child : list) CollectPlans(child, out);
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
    std::string path = assetsDir + "/" + file;
    SceneSource src;
    if (SourceCache::Get().Find(path, src)) return src;
    simdjson::padded_string text;
    std::string error;
    if (!ReadText(path, text, error)) return Failed(name, file, error);
    std::vector<KeptFile> files;
    src = FromText(assetsDir, name, text, file, &files);
    if (Usable(src)) {
        files.insert(files.begin(), KeptFile{path, std::move(text)});
        SourceCache::Get().Keep(path, std::move(files), src);
    }
    return src;
}

void ForgetSceneSources() {
    SourceCache::Get().Clear();
}

}  // namespace ah

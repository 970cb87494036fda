#include "platform/engine/SceneLoader.h"

#include <chrono>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace ah {

namespace {

constexpr int kMaxPrefabDepth = 16;  // nesting deeper than this is surely a mistake

const char* const kObjectKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                   "scale", "components", "children", "prefab",   "overrides"};
const char* const kOverrideKeys[] = {"name", "tag", "active", "position", "rotation", "scale"};

bool OneOf(const std::string& key, const auto& list) {
    for (const char* k : list)
        if (key == k) return true;
    return false;
}

// Where a piece of JSON comes from while it is being built.
struct Origin {
    const std::string* file;                  // the file holding the text
    const Transform* boundary;                // the prefab instance it belongs to (refs stay inside)
    std::vector<const std::string*> prefabs;  // prefab chain being expanded (cycle guard)
};

// Fields to set in the second pass: a component's JSON, or an override of it.
struct FieldSet {
    Component* component;
    const Json* fields;
    const std::string* file;
    const Transform* boundary;
};

// A scene object whose entry is still to be built (first pass, depth first).
struct PendingObject {
    const Json* json;
    Transform* parent;
    std::string where;  // path for messages before the object exists
};

}  // namespace

struct SceneInstantiator::State {
    SceneSource src;
    std::unique_ptr<Scene> scene;
    std::vector<std::string> errors;
    std::vector<PendingObject> stack;  // first pass work, top = next
    std::vector<FieldSet> fieldSets;   // second pass work
    size_t nextFieldSet = 0;
    size_t objectsDone = 0;
    size_t objectsTotal = 1;
    bool finished = false;
    bool taken = false;

    void Error(const std::string& file, const std::string& path, const std::string& where,
               const std::string& reason) {
        errors.push_back(file + ": " + path + ": " + (where.empty() ? "" : where + ": ") + reason);
    }

    void Begin();
    void BuildPending(const PendingObject& p);
    SceneObject* CreateObject(const Json& j, Transform* parent, const std::string& where,
                              const Origin& origin, bool childrenNow, const std::string* name = nullptr);
    void AddChildren(SceneObject& o, const Json& j, const Origin& origin);
    SceneObject* Instance(const Json& j, Transform* parent, const std::string& where, const Origin& origin,
                          const std::string* name = nullptr);
    void ApplyPose(SceneObject& o, const Json& j, const std::string& file);
    void AddComponents(SceneObject& o, const Json& list, const Origin& origin);
    void ApplyOverrides(SceneObject& root, const Json& overrides, const std::string& prefab,
                        const Origin& origin);
    void SetFields(const FieldSet& fs);
};

namespace {

size_t CountObjects(const Json& list) {
    size_t n = 0;
    if (!list.is_array()) return 0;
    for (const Json& o : list) {
        ++n;
        if (o.is_object()) {
            auto c = o.find("children");
            if (c != o.end()) n += CountObjects(*c);
        }
    }
    return n;
}

}  // namespace

void SceneInstantiator::State::Begin() {
    scene = std::make_unique<Scene>(src.name);
    errors = src.errors;
    if (!errors.empty()) return;
    const Json& doc = src.doc;
    if (!doc.is_object()) {
        Error(src.file, "/", "", "a scene file holds one JSON object {\"scene\": ..., \"objects\": [...]}");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects")
            Error(src.file, "/", "", "unknown key \"" + it.key() + "\"");
    auto objects = doc.find("objects");
    if (objects == doc.end()) return;  // an empty scene is fine
    if (!objects->is_array()) {
        Error(src.file, "/", "objects", "expected an array of objects");
        return;
    }
    objectsTotal = std::max<size_t>(1, CountObjects(*objects));
    for (size_t i = objects->size(); i-- > 0;)
        stack.push_back(PendingObject{&(*objects)[i], nullptr, "/[" + std::to_string(i) + "]"});
}

void SceneInstantiator::State::BuildPending(const PendingObject& p) {
    Origin origin{&src.file, nullptr, {}};
    const Json& j = *p.json;
    ++objectsDone;
    if (j.is_object() && j.contains("prefab")) {
        Instance(j, p.parent, p.where, origin);
        return;
    }
    SceneObject* o = CreateObject(j, p.parent, p.where, origin, /*childrenNow*/ false);
    if (!o) return;
    // Children go on the stack in reverse, so they are built next and in file order.
    auto children = j.find("children");
    if (children == j.end()) return;
    if (!children->is_array()) {
        Error(src.file, o->Path(), "children", "expected an array of objects");
        return;
    }
    for (size_t i = children->size(); i-- > 0;)
        stack.push_back(
            PendingObject{&(*children)[i], &o->Xform(), o->Path() + "/[" + std::to_string(i) + "]"});
}

SceneObject* SceneInstantiator::State::CreateObject(const Json& j, Transform* parent,
                                                    const std::string& where, const Origin& origin,
                                                    bool childrenNow, const std::string* name) {
    const std::string& file = *origin.file;
    if (!j.is_object()) {
        Error(file, where, "", "expected an object");
        return nullptr;
    }
    auto n = j.find("name");
    if (!name && (n == j.end() || !n->is_string())) {
        Error(file, where, "name",
              n == j.end() ? "missing (every object needs a name)" : "expected a string");
        return nullptr;
    }
    SceneObject& o = scene->CreateObject(name ? *name : n->get<std::string>(), parent);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!OneOf(it.key(), kObjectKeys)) Error(file, o.Path(), "", "unknown key \"" + it.key() + "\"");
    if (j.contains("overrides")) Error(file, o.Path(), "overrides", "only a prefab instance takes overrides");
    ApplyPose(o, j, file);
    if (auto c = j.find("components"); c != j.end()) AddComponents(o, *c, origin);
    if (childrenNow) AddChildren(o, j, origin);
    return &o;
}

void SceneInstantiator::State::AddChildren(SceneObject& o, const Json& j, const Origin& origin) {
    auto children = j.find("children");
    if (children == j.end()) return;
    if (!children->is_array()) {
        Error(*origin.file, o.Path(), "children", "expected an array of objects");
        return;
    }
    for (size_t i = 0; i < children->size(); ++i) {
        const Json& c = (*children)[i];
        std::string at = o.Path() + "/[" + std::to_string(i) + "]";
        if (c.is_object() && c.contains("prefab"))
            Instance(c, &o.Xform(), at, origin);
        else
            CreateObject(c, &o.Xform(), at, origin, true);
    }
}

SceneObject* SceneInstantiator::State::Instance(const Json& j, Transform* parent, const std::string& where,
                                                const Origin& origin, const std::string* name) {
    const std::string& file = *origin.file;
    const Json& p = j.at("prefab");
    if (!p.is_string()) {
        Error(file, where, "prefab", "expected a prefab name");
        return nullptr;
    }
    const std::string& prefabName = p.get_ref<const std::string&>();
    // The instance's name wins over the prefab root's (an outer instance's over both).
    auto n = j.find("name");
    if (!name && n != j.end()) {
        if (n->is_string())
            name = &n->get_ref<const std::string&>();
        else
            Error(file, where, "name", "expected a string");
    }
    std::string at = name ? (parent ? parent->Object().Path() : "") + "/" + *name : where;
    auto found = src.prefabs.find(prefabName);
    if (found == src.prefabs.end() || !found->second.error.empty()) {
        Error(file, at, "prefab " + prefabName,
              found == src.prefabs.end() ? "unknown prefab" : "unknown prefab (" + found->second.error + ")");
        return nullptr;
    }
    for (const std::string* m : origin.prefabs) {
        if (*m == prefabName) {
            std::string chain;
            for (const std::string* k : origin.prefabs) chain += *k + " -> ";
            Error(file, at, "prefab " + prefabName, "prefab cycle: " + chain + prefabName);
            return nullptr;
        }
    }
    if (static_cast<int>(origin.prefabs.size()) >= kMaxPrefabDepth) {
        Error(file, at, "prefab " + prefabName,
              "prefabs nested deeper than " + std::to_string(kMaxPrefabDepth));
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!OneOf(it.key(), kObjectKeys)) Error(file, at, "", "unknown key \"" + it.key() + "\"");

    // The prefab's tree, from its own file. Its references stay inside this instance, whose root
    // exists only once built: the field sets made meanwhile get their boundary afterwards.
    const SceneSource::PrefabFile& pf = found->second;
    Origin inner{&pf.file, nullptr, origin.prefabs};
    inner.prefabs.push_back(&prefabName);
    if (!name && !pf.doc.contains("name")) name = &prefabName;  // a prefab root may leave out its name
    size_t first = fieldSets.size();
    SceneObject* o = pf.doc.contains("prefab") ? Instance(pf.doc, parent, at, inner, name)
                                               : CreateObject(pf.doc, parent, at, inner, true, name);
    if (!o) return nullptr;
    for (size_t i = first; i < fieldSets.size(); ++i)
        if (!fieldSets[i].boundary) fieldSets[i].boundary = &o->Xform();

    // What the instance adds is written in the enclosing file and bounded as that file is.
    ApplyPose(*o, j, file);
    if (auto c = j.find("components"); c != j.end()) AddComponents(*o, *c, origin);
    AddChildren(*o, j, origin);
    if (auto ov = j.find("overrides"); ov != j.end()) ApplyOverrides(*o, *ov, prefabName, origin);
    return o;
}

void SceneInstantiator::State::ApplyPose(SceneObject& o, const Json& j, const std::string& file) {
    auto vec3 = [&](const char* key, auto apply) {
        auto it = j.find(key);
        if (it == j.end()) return;
        try {
            Vec3 v;
            reflect::ReadFloats(*it, &v.x, 3);
            apply(v);
        } catch (const std::invalid_argument& e) {
            Error(file, o.Path(), key, e.what());
        }
    };
    if (auto t = j.find("tag"); t != j.end()) {
        if (t->is_string())
            o.SetTag(t->get<std::string>());
        else
            Error(file, o.Path(), "tag", "expected a string");
    }
    if (auto a = j.find("active"); a != j.end()) {
        if (a->is_boolean())
            o.SetActive(a->get<bool>());
        else
            Error(file, o.Path(), "active", "expected a bool");
    }
    vec3("position", [&](Vec3 v) { o.Xform().SetLocalPosition(v); });
    vec3("rotation", [&](Vec3 v) { o.Xform().SetLocalEulerAngles(v); });
    vec3("scale", [&](Vec3 v) { o.Xform().SetLocalScale(v); });
}

void SceneInstantiator::State::AddComponents(SceneObject& o, const Json& list, const Origin& origin) {
    const std::string& file = *origin.file;
    if (!list.is_array()) {
        Error(file, o.Path(), "components", "expected an array of components");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string at = "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(file, o.Path(), at, "expected an object with a \"type\"");
            continue;
        }
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const TypeInfo* type = Registry::Get().Find(typeName);
        if (!type) {
            Error(file, o.Path(), typeName, "unknown component type");
            continue;
        }
        if (!type->create) {
            Error(file, o.Path(), typeName, "the type cannot be created (abstract)");
            continue;
        }
        Component& comp = o.AddComponent(*type);
        fieldSets.push_back(FieldSet{&comp, &c, origin.file, origin.boundary});
    }
}

void SceneInstantiator::State::ApplyOverrides(SceneObject& root, const Json& overrides,
                                              const std::string& prefab, const Origin& origin) {
    const std::string& file = *origin.file;
    if (!overrides.is_object()) {
        Error(file, root.Path(), "overrides", "expected an object {PATH: {...}}");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        std::string path = it.key();
        if (path.rfind("./", 0) == 0) path = path.substr(2);
        SceneObject* target = &root;
        if (path != "." && !path.empty()) {
            Transform* t = root.Xform().Find(path);
            target = t ? &t->Object() : nullptr;
        }
        if (!target) {
            Error(file, root.Path(), "overrides", "no object \"" + it.key() + "\" in prefab " + prefab);
            continue;
        }
        const Json& ov = it.value();
        if (!ov.is_object()) {
            Error(file, target->Path(), "overrides", "expected an object");
            continue;
        }
        if (auto n = ov.find("name"); n != ov.end()) {
            if (n->is_string())
                target->SetName(n->get<std::string>());
            else
                Error(file, target->Path(), "name", "expected a string");
        }
        ApplyPose(*target, ov, file);
        for (auto c = ov.begin(); c != ov.end(); ++c) {
            if (OneOf(c.key(), kOverrideKeys)) continue;
            Component* comp = target->GetComponentByType(c.key(), 0);
            if (!comp) {
                Error(file, target->Path(), c.key(),
                      Registry::Get().Find(c.key()) ? "no such component on this object to override"
                                                    : "unknown component type");
                continue;
            }
            if (!c->is_object()) {
                Error(file, target->Path(), c.key(), "expected an object of fields");
                continue;
            }
            fieldSets.push_back(FieldSet{comp, &*c, origin.file, origin.boundary});
        }
    }
}

void SceneInstantiator::State::SetFields(const FieldSet& fs) {
    Component& c = *fs.component;
    const TypeInfo& type = *c.Type();
    const Json& j = *fs.fields;
    SceneObject& o = c.Object();
    RefContext ctx;
    ctx.scene = scene.get();
    ctx.holder = &o;
    ctx.file = *fs.file;
    ctx.boundary = fs.boundary;
    if (auto e = j.find("enabled"); e != j.end()) {
        if (e->is_boolean())
            c.SetEnabled(e->get<bool>());
        else
            Error(*fs.file, o.Path(), type.name + ".enabled", "expected a bool");
    }
    // Registration order, not file order: a type lists a field before those that refine it.
    for (const FieldInfo& f : type.fields) {
        auto v = j.find(f.name);
        if (v == j.end()) continue;
        try {
            f.set(c, *v, ctx);
        } catch (const std::exception& e) {
            Error(*fs.file, o.Path(), type.name + "." + f.name, e.what());
        }
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type" || it.key() == "enabled") continue;
        if (!type.FindField(it.key())) Error(*fs.file, o.Path(), type.name + "." + it.key(), "unknown field");
    }
}

SceneInstantiator::SceneInstantiator(SceneSource source) : s_(std::make_unique<State>()) {
    s_->src = std::move(source);
    s_->Begin();
}

SceneInstantiator::~SceneInstantiator() = default;

bool SceneInstantiator::Step(double budgetMs) {
    State& s = *s_;
    if (s.finished) return true;
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    auto outOfTime = [&] {
        return budgetMs > 0 &&
               std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs;
    };
    int sinceCheck = 0;
    while (!s.stack.empty()) {
        PendingObject p = std::move(s.stack.back());
        s.stack.pop_back();
        s.BuildPending(p);
        if (++sinceCheck >= 32) {
            sinceCheck = 0;
            if (outOfTime()) return false;
        }
    }
    while (s.nextFieldSet < s.fieldSets.size()) {
        s.SetFields(s.fieldSets[s.nextFieldSet++]);
        if (++sinceCheck >= 32) {
            sinceCheck = 0;
            if (outOfTime()) return false;
        }
    }
    s.finished = true;
    return true;
}

float SceneInstantiator::Progress() const {
    const State& s = *s_;
    if (s.finished) return 1.f;
    float objects = std::min(1.f, static_cast<float>(s.objectsDone) / static_cast<float>(s.objectsTotal));
    if (!s.stack.empty()) return 0.6f * objects;
    float fields = s.fieldSets.empty()
                       ? 1.f
                       : static_cast<float>(s.nextFieldSet) / static_cast<float>(s.fieldSets.size());
    return 0.6f + 0.4f * fields;
}

SceneLoadResult SceneInstantiator::Take() {
    SceneLoadResult r;
    if (!s_->finished) Step(0);
    if (s_->taken) {
        r.errors.push_back(s_->src.file + ": the scene was already taken");
        return r;
    }
    s_->taken = true;
    r.errors = std::move(s_->errors);
    if (r.errors.empty()) r.scene = std::move(s_->scene);
    s_->scene.reset();
    return r;
}

SceneLoadResult LoadSceneFile(const std::string& assetsDir, const std::string& name) {
    SceneInstantiator inst(ReadSceneSource(assetsDir, name));
    return inst.Take();
}

SceneLoadResult LoadSceneText(const std::string& assetsDir, const std::string& name, const std::string& text,
                              const std::string& file) {
    SceneInstantiator inst(ParseSceneSource(assetsDir, name, text, file));
    return inst.Take();
}

std::unique_ptr<Scene> LogLoadResult(SceneLoadResult result, const std::string& name) {
    for (const std::string& e : result.errors) Log::Error("Scene load error: " + e);
    if (!result.errors.empty())
        Log::Error("Scene '" + name + "' couldn't be loaded: " + std::to_string(result.errors.size()) +
                   (result.errors.size() == 1 ? " error" : " errors"));
    return std::move(result.scene);
}

}  // namespace ah

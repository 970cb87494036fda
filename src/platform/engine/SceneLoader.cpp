/*
 * Builds a Scene from parsed scene and prefab files in two passes. Begin checks the scene file's
 * root and stacks its top-level entries; the first pass works off that stack, creating objects
 * with their pose and components and queueing field values. The second pass runs the queue in
 * order and sets the component fields, once the whole object tree exists. Step does both passes in
 * slices under a time budget, Take finishes what is left and hands the scene over, and they share
 * one State. Problems are gathered as error strings while the build goes on, and a single one
 * withholds the scene.
 */
#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneDocuments.h"

namespace ah {

using doc::Element;
using doc::List;
using JsonObject = doc::Object;  // a plain "Object" would also name ah::Object, the base of refs

namespace {

constexpr int kMaxPrefabDepth = 16;  // nesting deeper than this is surely a mistake

// The keys of an object entry (or an override), found in one walk over the entry: looking each
// up by name walked its keys once per name, a tenth of a level load.
struct Keys {
    // The order matters: an override accepts the keys up to kScale and treats those after it as
    // others. The values are also bit numbers in `has`, so they must stay below the width of an
    // unsigned.
    enum Key {
        kName,
        kTag,
        kActive,
        kStatic,
        kPosition,
        kRotation,
        kScale,
        kComponents,
        kChildren,
        kPrefab,
        kOverrides,
        kCount
    };
    // A slot means something only where its bit in `has` is set; Get checks that bit before it
    // reads.
    Element at[kCount];
    unsigned has = 0;
    // Keys of no meaning to an object entry: an override's component types, or mistakes.
    std::vector<std::pair<std::string_view, Element>> others;

    // Returns the Key, or -1 for a name that is none. Length picks the candidates and the first
    // letter separates those of equal length, so at most one comparison runs: an 8-letter key
    // starting with r is compared with "rotation" alone. A new key that shares both length and
    // first letter with an old one needs a further test here.
    static int KeyOf(std::string_view k) {
        // By length and first letter, then one comparison of a known length (inlined, no call).
        auto is = [&]<size_t N>(const char(&name)[N], Key key) {
            // N counts the literal's terminating zero, so N - 1 bytes are compared. The switch has
            // already made sure that k holds exactly that many.
            return std::memcmp(k.data(), name, N - 1) == 0 ? key : -1;
        };
        switch (k.size()) {
            case 3:
                return is("tag", kTag);
            case 4:
                return is("name", kName);
            case 5:
                return is("scale", kScale);
            case 6:
                return k[0] == 'a'   ? is("active", kActive)
                       : k[0] == 's' ? is("static", kStatic)
                                     : is("prefab", kPrefab);
            case 8:
                return k[0] == 'p'   ? is("position", kPosition)
                       : k[0] == 'r' ? is("rotation", kRotation)
                                     : is("children", kChildren);
            case 9:
                return is("overrides", kOverrides);
            case 10:
                return is("components", kComponents);
            default:
                return -1;
        }
    }
    // `overrideKeys`: only a name and the pose mean something; every other key is an "other".
    explicit Keys(JsonObject j, bool overrideKeys = false) {
        for (auto [key, value] : j) {
            int k = KeyOf(key);
            // Tag, active and static lie before kScale, so an override may set them as well. With
            // overrideKeys, a key such as "components" lands in `others`, where ApplyOverrides
            // takes it for a component type name.
            if (k < 0 || (overrideKeys && k > kScale))
                others.emplace_back(key, value);
            else if (!(has & (1u << k))) {  // the first of a repeated key counts
                has |= 1u << k;
                at[k] = value;
            }
        }
    }
    bool Has(Key k) const { return has & (1u << k); }
    bool Get(Key k, Element& out) const {
        if (!Has(k)) return false;
        out = at[k];
        return true;
    }
};

// For messages: quotes inside `s` are not escaped.
std::string Quoted(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q.push_back('"');
    q.append(s);
    q.push_back('"');
    return q;
}

// Where a piece of JSON comes from while it is being built.
struct Origin {
    const std::string* file;                  // the file holding the text
    const Transform* boundary;                // the prefab instance it belongs to (refs stay inside)
    std::vector<const std::string*> prefabs;  // prefab chain being expanded (cycle guard)
};

// Fields to set in the second pass: a component's entry, or an override of it.
struct FieldSet {
    Component* component;
    JsonObject fields;
    // Points at a name held by State::src or its documents, which must stay in place while field
    // sets are left to run.
    const std::string* file;
    // Null for what the scene file itself writes. It is null at first inside a prefab too, until
    // Instance knows the root it has built.
    const Transform* boundary;
    const EntryPlan* plan;  // its values, made when the files were parsed (null: none)
};

// A field named in a component's entry, with its value.
struct Given {
    std::string_view key;
    Element value;
};

// A scene object whose entry is still to be built (first pass, depth first).
struct PendingObject {
    Element json;
    // Null for an object at the root of the scene.
    Transform* parent;
    size_t index;  // in its parent's list, for messages before the object exists
};

}  // namespace

// All that a build carries from one Step to the next. The work lists hold views into the documents
// of `src` and pointers to objects and components of `scene`, so neither may be replaced while
// work is left.
struct SceneInstantiator::State {
    SceneSource src;
    std::unique_ptr<Scene> scene;
    std::vector<std::string> errors;
    std::vector<PendingObject> stack;  // first pass work, top = next
    std::vector<FieldSet> fieldSets;   // second pass work
    std::vector<Given> given;          // the fields of the entry being set (kept for its capacity)
    RefContext ctx;                    // of the entry being set (kept for its file name's capacity)
    size_t planHint = 0;               // where to look for the next entry's plan first
    size_t nextFieldSet = 0;
    size_t objectsDone = 0;
    size_t objectsTotal = 1;
    bool finished = false;
    bool taken = false;

    // Gives "file: path: where: reason", leaving out `where` and its colon when it is empty.
    // Recording an error stops nothing; the caller decides whether to go on.
    void Error(const std::string& file, const std::string& path, const std::string& where,
               const std::string& reason) {
        errors.push_back(file + ": " + path + ": " + (where.empty() ? "" : where + ": ") + reason);
    }
    // Names an object by its place when it has no usable name: the third entry under /A reads
    // "/A/[2]", the first root "/[0]".
    static std::string At(Transform* parent, size_t index) {
        return (parent ? parent->Object().Path() : "") + "/[" + std::to_string(index) + "]";
    }

    void Begin();
    void BuildPending(const PendingObject& p);
    SceneObject* CreateObject(const Keys& k, Transform* parent, size_t index, const Origin& origin,
                              bool childrenNow, const std::string* name = nullptr);
    void AddChildren(SceneObject& o, const Keys& k, const Origin& origin);
    SceneObject* Instance(const Keys& k, Transform* parent, size_t index, const Origin& origin,
                          const std::string* name = nullptr);
    void ApplyPose(SceneObject& o, const Keys& k, const std::string& file);
    void AddComponents(SceneObject& o, Element list, const Origin& origin);
    void ApplyOverrides(SceneObject& root, Element overrides, const std::string& prefab,
                        const Origin& origin);
    void SetFields(const FieldSet& fs);
    void SetFieldsByName(const FieldSet& fs);
};

// After a reading error the stack stays empty, so Step has nothing to build and Take returns the
// errors in place of a scene.
void SceneInstantiator::State::Begin() {
    scene = std::make_unique<Scene>(src.name);
    errors = src.errors;
    if (!errors.empty() || !src.docs) return;
    JsonObject root;
    if (!doc::AsObject(src.docs->scene.root, root)) {
        Error(src.file, "/", "", "a scene file holds one JSON object {\"scene\": ..., \"objects\": [...]}");
        return;
    }
    // An unknown key is an error but does not end the build, so one load can report further
    // mistakes too.
    for (auto [key, value] : root)
        if (key != "scene" && key != "objects") Error(src.file, "/", "", "unknown key " + Quoted(key));
    Element objects;
    if (!doc::Member(root, "objects", objects)) return;  // an empty scene is fine
    List list;
    if (!doc::AsList(objects, list)) {
        Error(src.file, "/", "objects", "expected an array of objects");
        return;
    }
    // At least 1, because Progress divides by it and an empty list would give 0.
    objectsTotal = std::max<size_t>(1, src.docs->objectCount);
    std::vector<Element> roots(list.begin(), list.end());
    // Pushed last to first, since the stack is popped from its end: for roots A, B, C the top is
    // A, with index 0.
    for (size_t i = roots.size(); i-- > 0;) stack.push_back(PendingObject{roots[i], nullptr, i});
}

// Builds one entry of the scene file. A plain object leaves its children on the stack, so a large
// tree can be spread over several Steps; a prefab instance is built whole within this call, nested
// prefabs and added children included.
void SceneInstantiator::State::BuildPending(const PendingObject& p) {
    Origin origin{&src.file, nullptr, {}};
    // Counted before the checks, so a wrong entry still moves the progress on. Objects made inside
    // a prefab instance are not counted.
    ++objectsDone;
    JsonObject j;
    if (!doc::AsObject(p.json, j)) {
        Error(src.file, At(p.parent, p.index), "", "expected an object");
        return;
    }
    const Keys k(j);
    if (k.Has(Keys::kPrefab)) {
        Instance(k, p.parent, p.index, origin);
        return;
    }
    SceneObject* o = CreateObject(k, p.parent, p.index, origin, /*childrenNow*/ false);
    // Without an object the children have no parent, so the whole subtree is dropped and mistakes
    // inside it go unreported.
    if (!o) return;
    // Children go on the stack in reverse, so they are built next and in file order.
    Element children;
    if (!k.Get(Keys::kChildren, children)) return;
    List list;
    if (!doc::AsList(children, list)) {
        Error(src.file, o->Path(), "children", "expected an array of objects");
        return;
    }
    // Only the part pushed from here on is reversed; what lies below belongs to entries still
    // waiting. With B waiting, children X and Y leave B, Y, X on the stack, so X comes next, then
    // X's own children, then Y, then B.
    const size_t first = stack.size();
    size_t i = 0;
    for (Element item : list) stack.push_back(PendingObject{item, &o->Xform(), i++});
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
}

// Makes one object from a plain entry. A given `name` wins over the entry's own, which is then not
// even checked. `childrenNow` is true inside a prefab, where Instance needs the finished tree to
// set boundaries and apply overrides, and false for scene file entries, whose children
// BuildPending stacks. Returns null, with an error recorded, when there is no usable name.
SceneObject* SceneInstantiator::State::CreateObject(const Keys& k, Transform* parent, size_t index,
                                                    const Origin& origin, bool childrenNow,
                                                    const std::string* name) {
    const std::string& file = *origin.file;
    Element n;
    std::string_view nameText;
    if (!name && (!k.Get(Keys::kName, n) || !doc::AsString(n, nameText))) {
        Error(file, At(parent, index), "name",
              k.Has(Keys::kName) ? "expected a string" : "missing (every object needs a name)");
        return nullptr;
    }
    SceneObject& o = scene->CreateObject(name ? *name : std::string(nameText), parent);
    for (auto& [key, value] : k.others) Error(file, o.Path(), "", "unknown key " + Quoted(key));
    if (k.Has(Keys::kOverrides)) Error(file, o.Path(), "overrides", "only a prefab instance takes overrides");
    ApplyPose(o, k, file);
    Element c;
    if (k.Get(Keys::kComponents, c)) AddComponents(o, c, origin);
    if (childrenNow) AddChildren(o, k, origin);
    return &o;
}

// Builds the children at once by recursion, for prefab contents and for children that an instance
// adds. The index moves on past bad entries too, so messages keep the position in the file.
void SceneInstantiator::State::AddChildren(SceneObject& o, const Keys& k, const Origin& origin) {
    Element children;
    if (!k.Get(Keys::kChildren, children)) return;
    List list;
    if (!doc::AsList(children, list)) {
        Error(*origin.file, o.Path(), "children", "expected an array of objects");
        return;
    }
    size_t i = 0;
    for (Element c : list) {
        JsonObject co;
        if (!doc::AsObject(c, co)) {
            Error(*origin.file, At(&o.Xform(), i++), "", "expected an object");
            continue;
        }
        const Keys ck(co);
        if (ck.Has(Keys::kPrefab))
            Instance(ck, &o.Xform(), i, origin);
        else
            CreateObject(ck, &o.Xform(), i, origin, true);
        ++i;
    }
}

// Builds the prefab's own tree first, then lays the instance's pose, components, children and
// overrides over it. The caller must have seen the prefab key in `k`. `name` is passed in when a
// prefab's root is itself an instance. The first name present wins: the one passed in, this
// entry's, the prefab root's, then the prefab's own. Returns null, with an error recorded, when no
// object could be built.
SceneObject* SceneInstantiator::State::Instance(const Keys& k, Transform* parent, size_t index,
                                                const Origin& origin, const std::string* name) {
    const std::string& file = *origin.file;
    Element p;
    std::string_view prefabText;
    k.Get(Keys::kPrefab, p);
    if (!doc::AsString(p, prefabText)) {
        Error(file, At(parent, index), "prefab", "expected a prefab name");
        return nullptr;
    }
    // The instance's name wins over the prefab root's (an outer instance's over both).
    std::string ownName;
    Element n;
    if (!name && k.Get(Keys::kName, n)) {
        std::string_view s;
        if (doc::AsString(n, s)) {
            ownName = std::string(s);
            // Points into this call's ownName, which lives on through the nested calls that read
            // it.
            name = &ownName;
        } else {
            Error(file, At(parent, index), "name", "expected a string");
        }
    }
    // Only errors name the instance: its path is made when one does.
    auto at = [&] {
        return name ? (parent ? parent->Object().Path() : "") + "/" + *name : At(parent, index);
    };
    auto found = src.docs->prefabs.find(prefabText);
    if (found == src.docs->prefabs.end() || !found->second.error.empty()) {
        // With position 0, rfind tests only the start of the text. A file that could not be opened
        // is thus told as an unknown prefab, and other errors come with the prefab's file name.
        Error(file, at(), "prefab " + std::string(prefabText),
              found == src.docs->prefabs.end() ? "unknown prefab"
              : found->second.error.rfind("cannot open", 0) == 0
                  ? "unknown prefab (" + found->second.error + ")"
                  : found->second.file + ": " + found->second.error);
        return nullptr;
    }
    // The map's own key, not prefabText: Origin::prefabs keeps pointers to it, and a std::map key
    // stays where it is.
    const std::string& prefabName = found->first;
    // If A holds B and B holds A, the chain at the inner A is A, B, and the message ends in "A ->
    // B -> A". Without this test the recursion would run on to the depth limit.
    for (const std::string* m : origin.prefabs) {
        if (*m == prefabName) {
            std::string chain;
            for (const std::string* c : origin.prefabs) chain += *c + " -> ";
            Error(file, at(), "prefab " + prefabName, "prefab cycle: " + chain + prefabName);
            return nullptr;
        }
    }
    // The size is the number of prefabs already open around this one: with 15 open the 16th level
    // is still built, with 16 open the next is refused.
    if (static_cast<int>(origin.prefabs.size()) >= kMaxPrefabDepth) {
        Error(file, at(), "prefab " + prefabName,
              "prefabs nested deeper than " + std::to_string(kMaxPrefabDepth));
        return nullptr;
    }
    for (auto& [key, value] : k.others) Error(file, at(), "", "unknown key " + Quoted(key));

    // The prefab's tree, from its own file. Its references stay inside this instance, whose root
    // exists only once built: the field sets made meanwhile get their boundary afterwards.
    const ParsedFile& pf = found->second;
    Origin inner{&pf.file, nullptr, origin.prefabs};
    inner.prefabs.push_back(&prefabName);
    // The conversion throws if the file's root is not an object; the guard in Step turns that into
    // a load error.
    const Keys root(JsonObject(pf.root));
    if (!name && !root.Has(Keys::kName)) name = &prefabName;  // a prefab root may leave out its name
    // Field sets from this index on come from this prefab's tree. Earlier ones belong to other
    // entries and must keep the boundary they have.
    size_t first = fieldSets.size();
    SceneObject* o = root.Has(Keys::kPrefab) ? Instance(root, parent, index, inner, name)
                                             : CreateObject(root, parent, index, inner, true, name);
    if (!o) return nullptr;
    // A set that has a boundary by now belongs to an instance nested deeper and keeps that root.
    // Those still null were written in this prefab's file, including what it adds to its nested
    // instances.
    for (size_t i = first; i < fieldSets.size(); ++i)
        if (!fieldSets[i].boundary) fieldSets[i].boundary = &o->Xform();

    // What the instance adds is written in the enclosing file and bounded as that file is.
    ApplyPose(*o, k, file);
    Element e;
    // These sets take the boundary of `origin`, which is null here; if this instance sits inside
    // another prefab, the outer Instance call fills in its root afterwards.
    if (k.Get(Keys::kComponents, e)) AddComponents(*o, e, origin);
    AddChildren(*o, k, origin);
    // Comes last so that a path can reach the children and components added just above, and so
    // that the override's field sets queue behind those they change.
    if (k.Get(Keys::kOverrides, e)) ApplyOverrides(*o, e, prefabName, origin);
    return o;
}

// Sets tag, active, static and pose from the keys present and leaves the rest alone. An instance's
// root can pass through here several times, with the prefab root's keys, the instance's and an
// override's, and the last value given wins. A value of the wrong kind records an error and keeps
// what was set before.
void SceneInstantiator::State::ApplyPose(SceneObject& o, const Keys& k, const std::string& file) {
    auto vec3 = [&](Keys::Key key, const char* keyName, auto apply) {
        Element e;
        if (!k.Get(key, e)) return;
        List l;
        // The size check also keeps v[i++] within its three components.
        if (!doc::AsList(e, l) || l.size() != 3) {
            Error(file, o.Path(), keyName, "expected an array of 3 numbers");
            return;
        }
        Vec3 v;
        int i = 0;
        for (Element c : l) {
            double d;
            if (c.get_double().get(d)) {  // integers convert too
                Error(file, o.Path(), keyName, "expected an array of 3 numbers");
                return;
            }
            v[i++] = static_cast<float>(d);
        }
        // Reached only when all three numbers converted, so [1, 2, "x"] changes nothing rather
        // than two axes.
        apply(v);
    };
    Element e;
    if (k.Get(Keys::kTag, e)) {
        std::string_view s;
        if (doc::AsString(e, s))
            o.SetTag(std::string(s));
        else
            Error(file, o.Path(), "tag", "expected a string");
    }
    if (k.Get(Keys::kActive, e)) {
        bool b;
        // get returns an error code, zero on success, so the negation means that the value was a
        // bool and `b` is filled.
        if (!e.get_bool().get(b))
            o.SetActive(b);
        else
            Error(file, o.Path(), "active", "expected a bool");
    }
    if (k.Get(Keys::kStatic, e)) {
        bool b;
        if (!e.get_bool().get(b))
            o.SetStatic(b);
        else
            Error(file, o.Path(), "static", "expected a bool");
    }
    vec3(Keys::kPosition, "position", [&](Vec3 v) { o.Xform().SetLocalPosition(v); });
    vec3(Keys::kRotation, "rotation", [&](Vec3 v) { o.Xform().SetLocalEulerAngles(v); });
    vec3(Keys::kScale, "scale", [&](Vec3 v) { o.Xform().SetLocalScale(v); });
}

// Creates the components but sets none of their fields: values wait for the second pass, when the
// whole tree is there for references to look in. A bad entry is reported by its index or type name
// and skipped, and the rest of the list still counts.
void SceneInstantiator::State::AddComponents(SceneObject& o, Element e, const Origin& origin) {
    const std::string& file = *origin.file;
    List list;
    if (!doc::AsList(e, list)) {
        Error(file, o.Path(), "components", "expected an array of components");
        return;
    }
    size_t i = 0;
    for (Element c : list) {
        const size_t at = i++;
        JsonObject co;
        if (!doc::AsObject(c, co)) {
            Error(file, o.Path(), "components[" + std::to_string(at) + "]",
                  "expected an object with a \"type\"");
            continue;
        }
        // The plan named the type when the files were parsed; only an entry it could not is looked at again.
        const EntryPlan* plan = src.docs->PlanOf(co, planHint);
        const TypeInfo* type = plan ? plan->type : nullptr;
        if (!type) {
            Element t;
            std::string_view typeName;
            if (!doc::Member(co, "type", t) || !doc::AsString(t, typeName)) {
                Error(file, o.Path(), "components[" + std::to_string(at) + "]",
                      "expected an object with a \"type\"");
                continue;
            }
            type = Registry::Get().Find(std::string(typeName));
            if (!type) {
                Error(file, o.Path(), std::string(typeName), "unknown component type");
                continue;
            }
        }
        if (!type->create) {
            Error(file, o.Path(), type->name, "the type cannot be created (abstract)");
            continue;
        }
        Component& comp = o.AddComponent(*type);
        // `co` is a view into the parsed document, not a copy. The queue runs front to back, so a
        // component's own entry is applied before overrides queued later.
        fieldSets.push_back(FieldSet{&comp, co, origin.file, origin.boundary, plan});
    }
}

// Each key is a path from the instance's root and each value holds a name, pose keys and component
// types with their fields. Name and pose are set at once; component fields join the queue behind
// the prefab's own and so replace them. An entry that cannot be used is reported, and the next one
// still applies.
void SceneInstantiator::State::ApplyOverrides(SceneObject& root, Element e, const std::string& prefab,
                                              const Origin& origin) {
    const std::string& file = *origin.file;
    JsonObject overrides;
    if (!doc::AsObject(e, overrides)) {
        Error(file, root.Path(), "overrides", "expected an object {PATH: {...}}");
        return;
    }
    for (auto [key, value] : overrides) {
        std::string_view path = key;
        // "./A/B" becomes "A/B"; "./", "." and an empty path all stand for the root itself.
        if (path.substr(0, 2) == "./") path.remove_prefix(2);
        SceneObject* target = &root;
        if (path != "." && !path.empty()) {
            // Looked up entry by entry, so a path meets the names as earlier overrides have left
            // them.
            Transform* t = root.Xform().Find(std::string(path));
            target = t ? &t->Object() : nullptr;
        }
        if (!target) {
            Error(file, root.Path(), "overrides", "no object " + Quoted(key) + " in prefab " + prefab);
            continue;
        }
        JsonObject ov;
        if (!doc::AsObject(value, ov)) {
            Error(file, target->Path(), "overrides", "expected an object");
            continue;
        }
        const Keys k(ov, /*overrideKeys*/ true);
        Element n;
        if (k.Get(Keys::kName, n)) {
            std::string_view s;
            if (doc::AsString(n, s))
                target->SetName(std::string(s));
            else
                Error(file, target->Path(), "name", "expected a string");
        }
        ApplyPose(*target, k, file);
        for (auto& [typeName, fields] : k.others) {
            std::string type(typeName);
            Component* comp = target->GetComponentByType(type, 0);
            if (!comp) {
                Error(file, target->Path(), type,
                      Registry::Get().Find(type) ? "no such component on this object to override"
                                                 : "unknown component type");
                continue;
            }
            JsonObject fo;
            if (!doc::AsObject(fields, fo)) {
                Error(file, target->Path(), type, "expected an object of fields");
                continue;
            }
            fieldSets.push_back(
                FieldSet{comp, fo, origin.file, origin.boundary, src.docs->PlanOf(fo, planHint)});
        }
    }
}

// Second pass for one component entry or override: the enabled state first, then the fields. The
// quick way needs a plan made for exactly this component's type, compared by the address of its
// TypeInfo; anything else goes through SetFieldsByName. A codec that throws costs only its own
// field, and the others are still set.
void SceneInstantiator::State::SetFields(const FieldSet& fs) {
    Component& c = *fs.component;
    const TypeInfo& type = *c.Type();
    SceneObject& o = c.Object();
    // The context is reused, so whatever is not set here keeps the previous entry's value and
    // could resolve a reference against the wrong object or boundary.
    ctx.scene = scene.get();
    ctx.holder = &o;
    ctx.file = *fs.file;  // into the capacity it has: a new context cost an allocation per entry
    ctx.boundary = fs.boundary;
    const EntryPlan* plan = fs.plan;
    using Enabled = EntryPlan::Enabled;
    // A plan already holds the answer; only a set without one looks the key up in the JSON.
    Enabled enabled = plan ? plan->enabled : Enabled::Absent;
    if (Element v; !plan && doc::Member(fs.fields, "enabled", v)) {
        bool b;
        // A nonzero error code gives NotABool before `b` is read, since `b` has no value then.
        enabled = v.get_bool().get(b) ? Enabled::NotABool : b ? Enabled::On : Enabled::Off;
    }
    if (enabled == Enabled::NotABool)
        Error(*fs.file, o.Path(), type.name + ".enabled", "expected a bool");
    else if (enabled != Enabled::Absent)
        c.SetEnabled(enabled == Enabled::On);
    if (!plan || plan->type != &type) {  // an override of a type's base, or fields never planned
        SetFieldsByName(fs);
        return;
    }
    // Registration order, not file order: a type lists a field before those that refine it.
    for (uint32_t i : plan->order) {
        const EntryPlan::Value& value = plan->values[i];
        try {
            value.field->set(c, value.json, ctx);
        } catch (const std::exception& e) {
            Error(*fs.file, o.Path(), type.name + "." + value.field->name, e.what());
        }
    }
    if (plan->unknown)
        for (const EntryPlan::Value& value : plan->values)
            if (!value.field)
                Error(*fs.file, o.Path(), type.name + "." + std::string(value.key), "unknown field");
}

// The way for sets without a plan for this exact type. It walks the type's fields in registration
// order and looks each up by name among those given, taking the first when a key repeats;
// afterwards it reports the keys that name no field. SetFields must have filled `ctx` before.
void SceneInstantiator::State::SetFieldsByName(const FieldSet& fs) {
    Component& c = *fs.component;
    const TypeInfo& type = *c.Type();
    SceneObject& o = c.Object();
    given.clear();
    // "type" only names the component and "enabled" was dealt with by SetFields, so neither is
    // treated as a field.
    for (auto [key, value] : fs.fields)
        if (key != "type" && key != "enabled") given.push_back({key, value});
    // Finds the Json already made for this key at parse time. The address is compared, not the
    // text, because each key has its own place in the document, so a repeated key gets the value
    // that stands beside it. On null the caller converts the element itself.
    auto planned = [&](std::string_view key) -> const Json* {
        if (fs.plan)
            for (const EntryPlan::Value& value : fs.plan->values)
                if (value.key.data() == key.data()) return &value.json;
        return nullptr;
    };
    for (const FieldInfo& f : type.fields) {
        auto it = std::find_if(given.begin(), given.end(), [&](const Given& g) { return g.key == f.name; });
        if (it == given.end()) continue;
        try {
            if (const Json* value = planned(it->key))
                f.set(c, *value, ctx);
            else
                f.set(c, doc::ToJson(it->value), ctx);
        } catch (const std::exception& e) {
            Error(*fs.file, o.Path(), type.name + "." + f.name, e.what());
        }
    }
    for (const Given& g : given) {
        std::string name(g.key);
        if (!type.FindField(name)) Error(*fs.file, o.Path(), type.name + "." + name, "unknown field");
    }
}

// The source is moved into State before Begin, because from there on the work lists point into it.
// Only an empty scene and the stack of roots exist after this; objects are built by Step.
SceneInstantiator::SceneInstantiator(SceneSource source) : s_(std::make_unique<State>()) {
    s_->src = std::move(source);
    s_->Begin();
}

SceneInstantiator::~SceneInstantiator() = default;

// Returns true once both passes are done, and false when the budget ran out and it has to be
// called again. A budget of 0 or less means no limit.
bool SceneInstantiator::Step(double budgetMs) {
    State& s = *s_;
    if (s.finished) return true;
    Assets::RootScope assetsRoot(s.src.assetsDir);  // meshes come from the scene's own folder
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    auto outOfTime = [&] {
        return budgetMs > 0 &&
               std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs;
    };
    // Whatever a component's constructor or a codec throws becomes a load error, never a crash.
    // The path is made only then: making one for every object and field set cost 6 % of the
    // GamePlay scene's build.
    auto guarded = [&](auto&& pathOf, auto&& work) {
        try {
            work();
        } catch (const std::exception& e) {
            s.Error(s.src.file, pathOf(), "", std::string("unexpected failure: ") + e.what());
        }
    };
    int sinceCheck = 0;
    while (!s.stack.empty()) {
        // Copied before the pop, because BuildPending pushes children onto the same vector and may
        // move its storage.
        PendingObject p = s.stack.back();
        s.stack.pop_back();
        guarded([&] { return State::At(p.parent, p.index); }, [&] { s.BuildPending(p); });
        // The clock is read once per 32 items, counted across both loops. A call that stops early
        // has therefore done at least 32, so even a tiny budget gets the build to its end, though
        // costly items can run past the budget.
        if (++sinceCheck >= 32) {
            sinceCheck = 0;
            if (outOfTime()) return false;
        }
    }
    while (s.nextFieldSet < s.fieldSets.size()) {
        // The index moves on before the work, so a set that throws is not tried again. The
        // reference holds because SetFields adds nothing to the queue.
        const FieldSet& fs = s.fieldSets[s.nextFieldSet++];
        guarded([&] { return fs.component->Object().Path(); }, [&] { s.SetFields(fs); });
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
    // Without any field sets the second pass counts as done, which also avoids dividing by zero.
    float fields = s.fieldSets.empty()
                       ? 1.f
                       : static_cast<float>(s.nextFieldSet) / static_cast<float>(s.fieldSets.size());
    return 0.6f + 0.4f * fields;
}

// Runs the rest of the build without a time limit if Step has not finished it. The scene can be
// taken once; a second call returns an error and no scene.
SceneLoadResult SceneInstantiator::Take() {
    SceneLoadResult r;
    if (!s_->finished) Step(0);
    if (s_->taken) {
        r.errors.push_back(s_->src.file + ": the scene was already taken");
        return r;
    }
    s_->taken = true;
    r.errors = std::move(s_->errors);
    // A scene with errors is not handed over; the reset below destroys it.
    if (r.errors.empty()) r.scene = std::move(s_->scene);
    s_->scene.reset();
    return r;
}

// No Step has run before Take, so the whole build happens inside this call.
SceneLoadResult LoadSceneFile(const std::string& assetsDir, const std::string& name) {
    SceneInstantiator inst(ReadSceneSource(assetsDir, name));
    return inst.Take();
}

SceneLoadResult LoadSceneText(const std::string& assetsDir, const std::string& name, const std::string& text,
                              const std::string& file) {
    SceneInstantiator inst(ParseSceneSource(assetsDir, name, text, file));
    return inst.Take();
}

// Logs each error and then their number, and passes the scene on. After a failed build that is
// null, which SceneLoadJob reads as failure.
std::unique_ptr<Scene> LogLoadResult(SceneLoadResult result, const std::string& name) {
    for (const std::string& e : result.errors) Log::Error("Scene load error: " + e);
    if (!result.errors.empty())
        Log::Error("Scene '" + name + "' couldn't be loaded: " + std::to_string(result.errors.size()) +
                   (result.errors.size() == 1 ? " error" : " errors"));
    return std::move(result.scene);
}

}  // namespace ah

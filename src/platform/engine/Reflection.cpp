/*
 * Holds the non-template side of component reflection: type lookup by name, field access as JSON,
 * scene path resolution and the running of bound calls. A write enters at SetFieldValue, goes to
 * the field's set function, and from there the codecs call back into NumberToInt, ReadFloats or,
 * for references, ObjectFromRefJson and ResolvePath. Bad values surface as std::invalid_argument,
 * while CallList::Invoke logs a missing target or method and moves on. The registry and the asset
 * cache are process-wide, but the asset root can be overridden per thread. A type must be
 * registered before its fields or methods can be found.
 */
#include "platform/engine/Reflection.h"

#include <climits>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace ah {

void RefContext::Error(const std::string& msg) const {
    if (errors) errors->push_back(msg);
}

SceneObject* ResolvePath(const RefContext& ctx, const std::string& path) {
    if (!ctx.scene) return nullptr;
    // An absolute path needs no holder and is not held to ctx.boundary.
    if (!path.empty() && path[0] == '/') return ctx.scene->Find(path);
    if (!ctx.holder) return nullptr;
    Transform* cur = &ctx.holder->Xform();
    size_t start = 0;
    // start may equal path.size(), for an empty path or a trailing slash. That yields one empty
    // part, which stays put, so an empty path resolves to the holder itself. From a holder,
    // "../Door/Knob" steps to the parent, then its child Door, then Knob; among siblings of the
    // same name the first wins.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "." || part.empty()) {
        } else if (part == "..") {
            cur = cur->Parent();
        } else {
            Transform* next = nullptr;
            for (Transform* c : cur->Children())
                if (c->Name() == part) {
                    next = c;
                    break;
                }
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Only the end point is tested, so a path may climb out with ".." and come back in.
    if (cur && ctx.boundary && !cur->IsChildOf(*ctx.boundary)) return nullptr;  // left the prefab instance
    return cur ? &cur->Object() : nullptr;
}

// The path is recorded now because it can no longer be asked of the target once that is destroyed,
// which is when Invoke needs it for its message.
void CallList::Add(Component& target, std::string method, Json arg) {
    BoundCall c;
    c.target.Reset(&target);
    c.method = std::move(method);
    c.arg = std::move(arg);
    c.targetPath = target.Object().Path();
    calls_.push_back(std::move(c));
}

void CallList::Invoke(const Json& dynamicArg) const {
    // Copy: a call may load a scene or change this list.
    auto calls = calls_;
    auto listeners = listeners_;
    for (const auto& c : calls) {
        // Looked up at its turn rather than up front, since an earlier call in the list may have
        // destroyed this target.
        Component* t = c.target.Get();
        if (!t) {
            Log::Error("MissingReference: the target " + c.targetPath + " of a bound call to " + c.method +
                       " is missing");
            continue;
        }
        const MethodInfo* m = t->Type() ? t->Type()->FindMethod(c.method) : nullptr;
        if (!m) {
            Log::Error("No bindable method " + c.method + " on " + t->Describe());
            continue;
        }
        // A bound argument wins; dynamicArg only fills in for a null one, and only if the method
        // takes an argument. With dynamicArg 0.5, a float method bound with null gets 0.5, but one
        // bound with 2 gets 2.
        Json arg = c.arg.is_null() && m->arg != MethodInfo::Arg::None ? dynamicArg : c.arg;
        Scene::Guard(*t, c.method.c_str(), [&] { m->call(*t, arg); });
    }
    // Listeners run after the bound calls and receive dynamicArg as passed, even when it is null.
    for (const auto& l : listeners) l(dynamicArg);
}

// Hold CacheMutex while using the returned map. Get keys it by type name, root and relative path,
// so one path under two roots makes two entries.
std::unordered_map<std::string, std::shared_ptr<Asset>>& Assets::Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    return cache;
}
// Drops only the cache's own shares: assets still held by fields live on, and the next Get loads a
// new instance. Do not call this with CacheMutex held, as std::mutex is not recursive.
void Assets::Clear() {
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache().clear();
}

std::mutex& Assets::CacheMutex() {
    static std::mutex m;
    return m;
}

namespace {
thread_local const std::string* tRoot = nullptr;  // innermost RootScope on this thread
}  // namespace

const std::string& Assets::Root() {
    // Static because the function returns a reference to it.
    static const std::string kDefault = "assets";
    if (tRoot && !tRoot->empty()) return *tRoot;
    return Engine::Exists() ? Engine::Current().AssetsDir() : kDefault;
}

// Keeps the address of dir, not a copy, so the string must outlive the scope. Scopes nest: each
// restores the one before it, so they must end in reverse order on the thread that made them.
Assets::RootScope::RootScope(const std::string& dir) : previous_(tRoot) {
    tRoot = &dir;
}

Assets::RootScope::~RootScope() {
    tRoot = previous_;
}

// No walk up the base chain is needed, as Registry::Add copies the base's fields in first. The
// pointer refers into the vector and is invalidated if more fields are registered on this type.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}
// A type counts as itself. Only bases named at registration are followed, whatever the C++
// inheritance says.
bool TypeInfo::IsA(const std::string& typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

Registry& Registry::Get() {
    static Registry r;
    return r;
}
// The entries are owned through unique_ptr, so the returned pointer stays valid when later
// registrations rehash the map.
const TypeInfo* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}
const TypeInfo* Registry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}
// The order is that of an unordered_map, so callers needing a stable listing must sort it.
std::vector<const TypeInfo*> Registry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [_, t] : byName_) out.push_back(t.get());
    return out;
}

Json GetFieldValue(const Component& c, const std::string& name) {
    if (const TypeInfo* t = c.Type()) {
        if (const FieldInfo* f = t->FindField(name)) return f->get(c);
        Json out;
        // A type without run-time names has an empty std::function here, and calling that would
        // throw std::bad_function_call.
        if (t->dynamicGet && t->dynamicGet(c, name, out)) return out;
    }
    throw std::invalid_argument(c.TypeName() + " has no field " + name);
}

const Object* GetFieldTarget(const Component& c, const std::string& name) {
    const FieldInfo* f = c.Type() ? c.Type()->FindField(name) : nullptr;
    if (!f) throw std::invalid_argument(c.TypeName() + " has no field " + name);
    // Only a field that is itself a Ref has a target function; arrays of Refs and accessor
    // properties do not and end up here.
    if (!f->target) throw std::invalid_argument(c.TypeName() + "." + name + " is not a reference");
    return f->target(c);
}

void SetFieldValue(Component& c, const std::string& name, const Json& value, const RefContext& ctx) {
    if (const TypeInfo* t = c.Type()) {
        if (const FieldInfo* f = t->FindField(name)) return f->set(c, value, ctx);
        if (t->dynamicSet && t->dynamicSet(c, name, value)) return;
    }
    throw std::invalid_argument(c.TypeName() + " has no field " + name);
}

// Passing the raw labelText pointer on is fine because interned names live for the process.
// Elements of a Ref array get indexed labels, such as "doors[0]" for a field named "doors".
void LabelFields(Component& c) {
    if (!c.Type()) return;
    for (auto& f : c.Type()->fields) f.label(c, f.labelText);
}

namespace reflect {

Json RefToJson(const Object* target) {
    if (!target) return Json();
    const SceneObject* o = dynamic_cast<const SceneObject*>(target);
    if (!o) {
        if (auto* t = dynamic_cast<const Transform*>(target)) o = &t->Object();
        if (auto* c = dynamic_cast<const Component*>(target)) o = &c->Object();
    }
    // An Object that is neither a scene object, a transform nor a component has no path to report,
    // so it reads as null.
    if (!o) return Json();
    Json j = {
        {"path", o->Path()}, {"active", o->ActiveSelf()}, {"activeInHierarchy", o->ActiveInHierarchy()}};
    if (auto* c = dynamic_cast<const Component*>(target)) j["component"] = c->TypeName();
    return j;
}

// Throws when the JSON has none of the accepted shapes, but returns null when the path is well
// formed and does not resolve. comp and index are written only if given, so callers must preset
// them, as the codecs do with "" and 0.
SceneObject* ObjectFromRefJson(const Json& v, const RefContext& ctx, std::string* comp, int* index) {
    std::string path;
    if (v.is_string()) {
        path = v.get<std::string>();
    } else if (v.is_object() && v.contains("ref") && v["ref"].is_string()) {
        path = v["ref"].get<std::string>();
        if (v.contains("component")) {
            if (!v["component"].is_string()) throw std::invalid_argument("\"component\" must be a type name");
            *comp = v["component"].get<std::string>();
        }
        if (v.contains("index")) {
            if (!v["index"].is_number_integer()) throw std::invalid_argument("\"index\" must be an integer");
            *index = v["index"].get<int>();
        }
    } else if (v.is_object() && v.contains("path") && v["path"].is_string()) {
        path = v["path"].get<std::string>();  // the harness's own reply shape
        if (v.contains("component") && v["component"].is_string()) *comp = v["component"].get<std::string>();
    } else {
        throw std::invalid_argument("expected a reference {\"ref\": PATH}");
    }
    return ResolvePath(ctx, path);
}

Component* ComponentOn(SceneObject& o, const std::string& typeName, int index) {
    return o.GetComponentByType(typeName, index);
}

int NumberToInt(const Json& j) {
    if (!j.is_number()) throw std::invalid_argument("expected a number");
    double d = j.get<double>();
    // The bounds are one wider than int because the fraction is cut off afterwards: 2147483647.9
    // passes and becomes 2147483647, while 2147483648 is refused. The negated form also rejects
    // NaN, which fails both comparisons.
    if (!(d > static_cast<double>(INT_MIN) - 1 && d < static_cast<double>(INT_MAX) + 1))
        throw std::invalid_argument("number " + j.dump() + " is out of range");
    return j.is_number_integer() ? j.get<int>() : static_cast<int>(d);
}

float NumberToFloat(const Json& j) {
    if (!j.is_number()) throw std::invalid_argument("expected a number");
    float f = j.get<float>();
    // A value too large for a float, such as 1e39, has become infinity by now and is caught here.
    if (!std::isfinite(f)) throw std::invalid_argument("number " + j.dump() + " is out of range");
    return f;
}

// out needs room for n floats; the vector codecs pass &v.x and rely on the components lying side
// by side. A wrong length throws before anything is stored, a bad entry only after the earlier
// ones are.
void ReadFloats(const Json& j, float* out, int n) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        throw std::invalid_argument("expected an array of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) throw std::invalid_argument("expected numbers");
        out[i] = NumberToFloat(j[static_cast<size_t>(i)]);
    }
}

// Converts as well as checks: for Int, true gives 1 and 2.7 gives 2; for Bool, any nonzero number
// gives true. Null is accepted only by None and String, where it becomes an empty string.
Json ArgFromJsonCheck(const Json& a, MethodInfo::Arg kind) {
    switch (kind) {
        case MethodInfo::Arg::None:
            return Json();
        case MethodInfo::Arg::Int:
            if (a.is_number()) return NumberToInt(a);
            if (a.is_boolean()) return a.get<bool>() ? 1 : 0;
            break;
        case MethodInfo::Arg::Float:
            if (a.is_number()) return NumberToFloat(a);
            break;
        case MethodInfo::Arg::Bool:
            if (a.is_boolean()) return a;
            if (a.is_number()) return a.get<double>() != 0;
            break;
        case MethodInfo::Arg::String:
            if (a.is_string()) return a;
            if (a.is_null()) return std::string();
            break;
    }
    throw std::invalid_argument("bad argument " + a.dump() + " for this method");
}

Json Codec<CallList>::Get(const CallList& l) {
    Json out = Json::array();
    for (auto& c : l.Calls()) {
        Json j = {{"ref", c.targetPath}, {"method", c.method}};
        // A destroyed target leaves out "component", but its recorded path and method are still
        // listed.
        if (Component* t = c.target.Get()) j["component"] = t->TypeName();
        if (!c.arg.is_null()) j["arg"] = c.arg;
        out.push_back(j);
    }
    return out;
}

void Codec<CallList>::Set(CallList& l, const Json& j, const RefContext& ctx) {
    if (!j.is_array()) throw std::invalid_argument("expected a list of calls");
    // Clears the listeners too, and happens before the entries are checked: if entry 2 is bad, the
    // list is left holding entries 0 and 1.
    l.Clear();
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        if (!c.is_object() || !c.contains("method") || !c["method"].is_string())
            throw std::invalid_argument("call [" + std::to_string(i) +
                                        "] needs \"ref\", \"component\", \"method\"");
        std::string comp;
        int index = 0;
        // The call object doubles as the reference, since its "ref", "component" and "index" keys
        // sit beside "method".
        SceneObject* o = ObjectFromRefJson(c, ctx, &comp, &index);
        if (!o)
            throw std::invalid_argument("call [" + std::to_string(i) + "]: target " + c.value("ref", "") +
                                        " does not resolve");
        Component* target = comp.empty() ? nullptr : ComponentOn(*o, comp, index);
        if (comp.empty()) {
            // No type named: the first component that has the method.
            for (auto& cc : o->Components())
                if (cc->Type() && cc->Type()->FindMethod(c["method"].get<std::string>())) {
                    target = cc.get();
                    break;
                }
        }
        if (!target)
            throw std::invalid_argument("call [" + std::to_string(i) + "]: no component " + comp + " on " +
                                        o->Path());
        const MethodInfo* m =
            target->Type() ? target->Type()->FindMethod(c["method"].get<std::string>()) : nullptr;
        if (!m)
            throw std::invalid_argument("call [" + std::to_string(i) + "]: " + target->TypeName() +
                                        " has no bindable method " + c["method"].get<std::string>());
        Json arg = c.contains("arg") ? c["arg"] : Json();
        // Run only for its exception, so a bad argument fails at load instead of at the click; the
        // stored value is converted again when called. Null is let through because Invoke puts
        // dynamicArg in its place.
        if (m->arg != MethodInfo::Arg::None && !arg.is_null()) ArgFromJsonCheck(arg, m->arg);
        BoundCall bc;
        bc.target.Reset(target);
        bc.method = m->name;
        bc.arg = arg;
        // Stores the resolved object's own path, so messages and Get show it even where the JSON
        // gave a relative one.
        bc.targetPath = o->Path();
        l.Add(std::move(bc));
    }
}

}  // namespace reflect
}  // namespace ah

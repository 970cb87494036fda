// Component reflection: each type registers its name, start priority, fields and bindable
// methods through member pointers, in a static Reflect(TypeBuilder<T>&):
//
//   static void Reflect(TypeBuilder<GameManager>& t) {
//       t.Field<&GameManager::Points>("Points")
//        .Method<&GameManager::PointsDecrement>("PointsDecrement");
//   }
//   Registry::Get().Add<GameManager>("GameManager", /*startPriority*/ 0);
//
// Field kinds: int, float, bool, std::string, Vec2/3/4, Quat, Color, Ref<T>, Array<...> of these,
// CallList (button bindings), asset handles (std::shared_ptr<T> where T derives from Asset) and
// enums (as int) and raw JSON (clip descriptions). Property<&T::Get, &T::Set>("name") registers a
// field kept behind accessors (a clamping setter, a computed value); DynamicFields<&T::Get,
// &T::Set>() lets a type answer names it only knows at run time (an animator's parameters). Read
// and write by name through GetFieldValue / SetFieldValue, which try both. Methods take no
// argument, or one int, float, bool or string. Values travel as JSON, the currency of the scene
// loader and the harness. Duplicate names are rejected. A type with a public OnFieldWritten() has
// it called after each write of one of its fields by name (it may cache what it derives from them).
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ah {

using Json = nlohmann::json;

class Scene;
class SceneObject;

/// Resolves scene paths while a scene loads or the harness sets a field.
struct RefContext {
    Scene* scene = nullptr;
    SceneObject* holder = nullptr;  // object holding the component (for relative paths)
    std::string file;               // for error messages
    std::vector<std::string>* errors = nullptr;
    const Transform* boundary = nullptr;  // relative paths must stay inside (a prefab instance)
    void Error(const std::string& msg) const;
};

/// Resolves a reference JSON ({"ref": PATH, "component": T, "index": k}) to an object.
SceneObject* ResolvePath(const RefContext& ctx, const std::string& path);

/// Bindable call: target component, method name and argument, as set on a button.
struct BoundCall {
    Ref<Component> target;
    std::string method;
    Json arg;                // null, number, bool or string
    std::string targetPath;  // as written, for messages
};

/// A list of bound calls (onClick, onValueChanged, pointer events).
class CallList {
  public:
    /// Invoke every call in order; a call that faults is logged and the rest still run.
    void Invoke(const Json& dynamicArg = Json()) const;
    void Add(BoundCall c) { calls_.push_back(std::move(c)); }
    void Add(Component& target, std::string method, Json arg = Json());
    /// Call a plain function too (code-side listeners).
    void AddListener(std::function<void(const Json&)> fn) { listeners_.push_back(std::move(fn)); }
    void Clear() {
        calls_.clear();
        listeners_.clear();
    }
    const std::vector<BoundCall>& Calls() const { return calls_; }
    bool Empty() const { return calls_.empty() && listeners_.empty(); }

  private:
    std::vector<BoundCall> calls_;
    std::vector<std::function<void(const Json&)>> listeners_;
};

/// Base of loadable assets (audio clips, sprites, meshes, fonts) named by path under assets/.
class Asset {
  public:
    virtual ~Asset() = default;
    /// How a field holding this asset reads back: its path, or the description of a procedural one.
    virtual Json ToJson() const { return path; }
    std::string path;  // relative to the assets folder; empty for a procedural asset
};

/// Asset cache: one instance per folder and path, created by T::Load(relativePath) on first use.
/// Safe to use from a background scene load and the main thread at once.
class Assets {
  public:
    template <class T>
    static std::shared_ptr<T> Get(const std::string& relPath);
    static void Clear();
    static std::unordered_map<std::string, std::shared_ptr<Asset>>& Cache();
    static std::mutex& CacheMutex();
    /// The assets folder loads read from: the scene being instantiated on this thread, else the
    /// engine's, else "assets".
    static const std::string& Root();
    /// While alive, loads on this thread read from `dir` (a scene load sets its own folder).
    class RootScope {
      public:
        explicit RootScope(const std::string& dir);
        ~RootScope();
        RootScope(const RootScope&) = delete;
        RootScope& operator=(const RootScope&) = delete;

      private:
        const std::string* previous_;
    };
};

template <class T>
std::shared_ptr<T> Assets::Get(const std::string& relPath) {
    // Appended piecewise: GCC 12 at -O3 reports a false array-bounds error on name() + ":". Made
    // in one buffer per thread: a scene load asks for thousands of assets, nearly all cached.
    thread_local std::string key;
    key = typeid(T).name();
    key += ':';
    key += Root();
    key += ':';
    key += relPath;
    std::lock_guard<std::mutex> lock(CacheMutex());
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return std::static_pointer_cast<T>(it->second);
    std::string missed = key;  // the buffer is not ours across a load
    std::shared_ptr<T> a = T::Load(relPath);
    if (a) {
        a->path = relPath;
        cache[missed] = a;
    }
    return a;
}

// Field and method entries hold plain function pointers (one small function per member, made
// from a captureless lambda): a std::function per entry cost a type-erasure instantiation each,
// which made a component with hundreds of fields slow to compile.
struct FieldInfo {
    std::string name;
    const char* labelText = nullptr;          // interned name, lives for the process
    Json (*get)(const Component&) = nullptr;  // read the value
    void (*set)(Component&, const Json&, const RefContext&) = nullptr;  // throws std::invalid_argument
    void (*label)(Component&, const char* label) = nullptr;             // names Refs and Arrays
    void (*validate)(const Component&, std::vector<std::string>&, const std::string&) = nullptr;
    const Object* (*target)(const Component&) = nullptr;  // a reference field's target (null: not one)
};

struct MethodInfo {
    enum class Arg { None, Int, Float, Bool, String };
    std::string name;
    Arg arg = Arg::None;
    void (*call)(Component&, const Json&) = nullptr;  // throws std::invalid_argument on a bad arg
};

struct TypeInfo {
    std::string name;
    int startPriority = 0;  // lower starts first
    unsigned hooks = ~0u;   // HookBit set for each per-frame hook the type overrides
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  // base fields first
    std::vector<MethodInfo> methods;
    // Names answered at run time, after `fields`; they return false for a name they do not know.
    std::function<bool(const Component&, const std::string&, Json&)> dynamicGet;
    std::function<bool(Component&, const std::string&, const Json&)> dynamicSet;  // throws on a bad value

    const FieldInfo* FindField(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n) const;
    bool IsA(const std::string& typeName) const;
};

template <class T>
class TypeBuilder;

// Per-frame hooks a type may override; the scene runs a hook only on the types that do, and the
// physics world sends trigger and collision calls only to them.
enum HookBit : unsigned {
    kHookFixedUpdate = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kHookTriggerEnter = 8,
    kHookTriggerStay = 16,
    kHookTriggerExit = 32,
    kHookCollisionEnter = 64,
};

using HookMethod = void (Component::*)();
// A hook T leaves as Component's own; one T hides from us (not public) counts as overridden.
template <class T>
concept KeepsFixedUpdate = requires {
    { &T::FixedUpdate } -> std::same_as<HookMethod>;
};
template <class T>
concept KeepsUpdate = requires {
    { &T::Update } -> std::same_as<HookMethod>;
};
template <class T>
concept KeepsLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<HookMethod>;
};

using TriggerMethod = void (Component::*)(Collider&);
using CollisionMethod = void (Component::*)(const Collision&);
template <class T>
concept KeepsTriggerEnter = requires {
    { &T::OnTriggerEnter } -> std::same_as<TriggerMethod>;
};
template <class T>
concept KeepsTriggerStay = requires {
    { &T::OnTriggerStay } -> std::same_as<TriggerMethod>;
};
template <class T>
concept KeepsTriggerExit = requires {
    { &T::OnTriggerExit } -> std::same_as<TriggerMethod>;
};
template <class T>
concept KeepsCollisionEnter = requires {
    { &T::OnCollisionEnter } -> std::same_as<CollisionMethod>;
};

/// The HookBits of the hooks T overrides.
template <class T>
constexpr unsigned OverriddenHooks() {
    return (KeepsFixedUpdate<T> ? 0u : kHookFixedUpdate) | (KeepsUpdate<T> ? 0u : kHookUpdate) |
           (KeepsLateUpdate<T> ? 0u : kHookLateUpdate) | (KeepsTriggerEnter<T> ? 0u : kHookTriggerEnter) |
           (KeepsTriggerStay<T> ? 0u : kHookTriggerStay) | (KeepsTriggerExit<T> ? 0u : kHookTriggerExit) |
           (KeepsCollisionEnter<T> ? 0u : kHookCollisionEnter);
}

class Registry {
  public:
    static Registry& Get();

    /// Register T (calls T::Reflect). Base: a registered base type whose fields T inherits.
    template <class T>
    TypeInfo& Add(const std::string& name, int startPriority = 0, const std::string& base = "");
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index t) const;
    template <class T>
    const TypeInfo* Of() const {
        return Find(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> All() const;

  private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// ---- value codecs ----

namespace reflect {

Json RefToJson(const Object* target);
SceneObject* ObjectFromRefJson(const Json& v, const RefContext& ctx, std::string* componentName, int* index);
Component* ComponentOn(SceneObject& o, const std::string& typeName, int index);

template <class V, class = void>
struct Codec;

/// A JSON number as an int (fractions truncated) / a finite float; throws std::invalid_argument
/// when it is no number or does not fit, rather than wrapping or turning into infinity.
int NumberToInt(const Json& j);
float NumberToFloat(const Json& j);

template <>
struct Codec<int> {
    static Json Get(const int& v) { return v; }
    static void Set(int& v, const Json& j, const RefContext&) { v = NumberToInt(j); }
};
template <>
struct Codec<float> {
    static Json Get(const float& v) { return v; }
    static void Set(float& v, const Json& j, const RefContext&) { v = NumberToFloat(j); }
};
template <>
struct Codec<double> {
    static Json Get(const double& v) { return v; }
    static void Set(double& v, const Json& j, const RefContext&) {
        if (!j.is_number()) throw std::invalid_argument("expected a number");
        v = j.get<double>();
    }
};
template <>
struct Codec<bool> {
    static Json Get(const bool& v) { return v; }
    static void Set(bool& v, const Json& j, const RefContext&) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number())
            v = j.get<double>() != 0;
        else
            throw std::invalid_argument("expected a bool");
    }
};
template <>
struct Codec<std::string> {
    static Json Get(const std::string& v) { return v; }
    static void Set(std::string& v, const Json& j, const RefContext&) {
        if (!j.is_string()) throw std::invalid_argument("expected a string");
        v = j.get<std::string>();
    }
};

void ReadFloats(const Json& j, float* out, int n);

template <>
struct Codec<Vec2> {
    static Json Get(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void Set(Vec2& v, const Json& j, const RefContext&) { ReadFloats(j, &v.x, 2); }
};
template <>
struct Codec<Vec3> {
    static Json Get(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Set(Vec3& v, const Json& j, const RefContext&) { ReadFloats(j, &v.x, 3); }
};
template <>
struct Codec<Vec4> {
    static Json Get(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Set(Vec4& v, const Json& j, const RefContext&) { ReadFloats(j, &v.x, 4); }
};
template <>
struct Codec<Quat> {
    static Json Get(const Quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
    static void Set(Quat& q, const Json& j, const RefContext&) {
        float f[4];
        if (j.is_array() && j.size() == 3) {
            ReadFloats(j, f, 3);
            q = math::Euler(Vec3(f[0], f[1], f[2]));
        } else {
            ReadFloats(j, f, 4);
            q = glm::normalize(Quat(f[3], f[0], f[1], f[2]));
        }
    }
};
template <>
struct Codec<Color> {
    static Json Get(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Set(Color& c, const Json& j, const RefContext&) {
        float f[4] = {1, 1, 1, 1};
        if (j.is_array() && j.size() == 3)
            ReadFloats(j, f, 3);
        else
            ReadFloats(j, f, 4);
        c = Color{f[0], f[1], f[2], f[3]};
    }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Json Get(const E& v) { return static_cast<int>(v); }
    static void Set(E& v, const Json& j, const RefContext&) {
        if (!j.is_number_integer()) throw std::invalid_argument("expected an integer");
        v = static_cast<E>(j.get<int>());
    }
};

template <class T>
struct Codec<Ref<T>> {
    static Json Get(const Ref<T>& r) { return RefToJson(r.Get()); }
    static void Set(Ref<T>& r, const Json& j, const RefContext& ctx) {
        const char* label = r.Label();
        if (j.is_null()) {
            r = nullptr;
            r.SetLabel(label);
            return;
        }
        std::string comp;
        int index = 0;
        SceneObject* o = ObjectFromRefJson(j, ctx, &comp, &index);
        if (!o) throw std::invalid_argument("reference " + j.dump() + " does not resolve");
        T* target = nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            target = o;
        } else if constexpr (std::is_same_v<T, Transform>) {
            target = &o->Xform();
        } else {
            if (!comp.empty()) {
                target = dynamic_cast<T*>(ComponentOn(*o, comp, index));
                if (!target)
                    throw std::invalid_argument("no component " + comp + " #" + std::to_string(index) +
                                                " on " + o->Path());
            } else {
                auto all = o->GetComponents<T>();
                if (index < 0 || index >= static_cast<int>(all.size()))
                    throw std::invalid_argument("no component of the field's type on " + o->Path());
                target = all[static_cast<size_t>(index)];
            }
        }
        r.Reset(target);
        r.SetLabel(label);
    }
};

template <class T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static Json Get(const std::shared_ptr<T>& a) { return a ? a->ToJson() : Json(); }
    static void Set(std::shared_ptr<T>& a, const Json& j, const RefContext&) {
        if (j.is_null()) {
            a.reset();
            return;
        }
        if (j.is_object() && j.contains("asset")) {
            a = Assets::Get<T>(j["asset"].get<std::string>());
        } else if (j.is_string()) {
            a = Assets::Get<T>(j.get<std::string>());
        } else {
            a = T::FromJson(j);  // procedural asset (e.g. {"shape": "box"})
        }
        if (!a) throw std::invalid_argument("asset " + j.dump() + " could not be loaded");
    }
};

template <class T>
struct Codec<Array<T>> {
    static Json Get(const Array<T>& arr) {
        Json out = Json::array();
        for (const auto& v : arr.Items()) out.push_back(Codec<T>::Get(v));
        return out;
    }
    static void Set(Array<T>& arr, const Json& j, const RefContext& ctx) {
        if (!j.is_array()) throw std::invalid_argument("expected an array");
        const char* label = arr.Label();
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if constexpr (IsRef<T>::value)
                items[i].SetLabel(
                    InternLabel(std::string(label ? label : "array") + "[" + std::to_string(i) + "]"));
            try {
                Codec<T>::Set(items[i], j[i], ctx);
            } catch (const std::invalid_argument& e) {
                throw std::invalid_argument("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        arr.Items() = std::move(items);
        arr.SetLabel(label);
    }
};

template <>
struct Codec<Json> {
    static Json Get(const Json& v) { return v; }
    static void Set(Json& v, const Json& j, const RefContext&) { v = j; }
};

template <>
struct Codec<CallList> {
    static Json Get(const CallList& l);
    static void Set(CallList& l, const Json& j, const RefContext& ctx);
};

template <class M>
struct MemberTraits;
template <class C, class V>
struct MemberTraits<V C::*> {
    using Class = C;
    using Value = V;
};

template <class M>
struct GetterTraits;
template <class C, class R>
struct GetterTraits<R (C::*)() const> {
    using Value = std::decay_t<R>;
};

template <class M>
struct MethodTraits;
template <class C>
struct MethodTraits<void (C::*)()> {
    using Class = C;
    static constexpr MethodInfo::Arg arg = MethodInfo::Arg::None;
};
template <class C, class A>
struct MethodTraits<void (C::*)(A)> {
    using Class = C;
    using ArgT = std::decay_t<A>;
    static constexpr MethodInfo::Arg arg = std::is_same_v<ArgT, bool>       ? MethodInfo::Arg::Bool
                                           : std::is_integral_v<ArgT>       ? MethodInfo::Arg::Int
                                           : std::is_floating_point_v<ArgT> ? MethodInfo::Arg::Float
                                                                            : MethodInfo::Arg::String;
};

template <class V>
void LabelValue(V& v, const char* label) {
    if constexpr (IsRef<V>::value || IsArray<V>::value) v.SetLabel(label);
    if constexpr (IsArray<V>::value) {
        if constexpr (IsRef<typename IsArray<V>::Element>::value) {
            for (size_t i = 0; i < v.Items().size(); ++i)
                v.Items()[i].SetLabel(InternLabel(std::string(label) + "[" + std::to_string(i) + "]"));
        }
    }
}

template <class R>
void ValidateRef(const R& r, std::vector<std::string>& out, const std::string& where) {
    if (r.Get()) return;
    out.push_back(where + (r.IsSet() ? " is missing (its target was destroyed)" : " is empty"));
}

template <class V>
void ValidateValue(const V& v, std::vector<std::string>& out, const std::string& where) {
    if constexpr (IsRef<V>::value) {
        ValidateRef(v, out, where);
    } else if constexpr (IsArray<V>::value) {
        if constexpr (IsRef<typename IsArray<V>::Element>::value) {
            for (size_t i = 0; i < v.Items().size(); ++i)
                ValidateRef(v.Items()[i], out, where + "[" + std::to_string(i) + "]");
        }
    } else if constexpr (std::is_same_v<V, CallList>) {
        for (size_t i = 0; i < v.Calls().size(); ++i)
            if (!v.Calls()[i].target.Get())
                out.push_back(where + "[" + std::to_string(i) + "] target " + v.Calls()[i].targetPath +
                              " is missing");
    }
}

Json ArgFromJsonCheck(const Json& a, MethodInfo::Arg kind);

}  // namespace reflect

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// The data member M.
    template <auto M>
    TypeBuilder& Field(const std::string& name) {
        return AddField<MemberOf<M>>(name);
    }

    /// Element I of the std::array member M, under a name of its own: a family of numbered scene
    /// fields ("LoadLevel1Pos", "LoadLevel2Pos", ...) kept as one array in the code.
    template <auto M, size_t I>
    TypeBuilder& Element(const std::string& name) {
        static_assert(I < std::tuple_size_v<typename reflect::MemberTraits<decltype(M)>::Value>,
                      "element index out of range");
        return AddField<ElementOf<M, I>>(name);
    }

    /// A field behind accessors: Getter is `V (T::*)() const`, Setter `void (T::*)(V)`, or nullptr
    /// for a read-only field (setting it is then an error).
    template <auto Getter, auto Setter = nullptr>
    TypeBuilder& Property(const std::string& name) {
        using V = typename reflect::GetterTraits<decltype(Getter)>::Value;
        Reject(name);
        FieldInfo f;
        f.name = name;
        f.get = [](const Component& c) {
            return reflect::Codec<V>::Get((static_cast<const T&>(c).*Getter)());
        };
        f.labelText = InternLabel(name);
        f.set = [](Component& c, const Json& j, const RefContext& ctx) {
            if constexpr (std::is_null_pointer_v<decltype(Setter)>) {
                (void)c, (void)j, (void)ctx;
                throw std::invalid_argument("the field is read-only");
            } else {
                V v = (static_cast<const T&>(c).*Getter)();
                reflect::Codec<V>::Set(v, j, ctx);
                (static_cast<T&>(c).*Setter)(v);
            }
        };
        f.label = [](Component&, const char*) {};
        f.validate = [](const Component&, std::vector<std::string>&, const std::string&) {};
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// Names the type answers at run time: Get is `bool (T::*)(const std::string&, Json&) const`,
    /// Set `bool (T::*)(const std::string&, const Json&)`; both return false for a name they lack.
    template <auto Get, auto Set>
    TypeBuilder& DynamicFields() {
        info_.dynamicGet = [](const Component& c, const std::string& n, Json& out) {
            return (static_cast<const T&>(c).*Get)(n, out);
        };
        info_.dynamicSet = [](Component& c, const std::string& n, const Json& v) {
            return (static_cast<T&>(c).*Set)(n, v);
        };
        return *this;
    }

    template <auto M>
    TypeBuilder& Method(const std::string& name) {
        using Traits = reflect::MethodTraits<decltype(M)>;
        for (auto& m : info_.methods)
            if (m.name == name) throw std::logic_error("duplicate method " + name + " on " + info_.name);
        MethodInfo mi;
        mi.name = name;
        mi.arg = Traits::arg;
        mi.call = [](Component& c, const Json& a) {
            T& self = static_cast<T&>(c);
            if constexpr (Traits::arg == MethodInfo::Arg::None) {
                (self.*M)();
            } else {
                Json v = reflect::ArgFromJsonCheck(a, Traits::arg);
                (self.*M)(v.get<typename Traits::ArgT>());
            }
        };
        info_.methods.push_back(std::move(mi));
        return *this;
    }

  private:
    // Where a field's value lives in a T: `Of` gives it, mutable or const.
    template <auto M>
    struct MemberOf {
        static auto& Of(T& c) { return c.*M; }
        static const auto& Of(const T& c) { return c.*M; }
    };
    template <auto M, size_t I>
    struct ElementOf {
        static auto& Of(T& c) { return (c.*M)[I]; }
        static const auto& Of(const T& c) { return (c.*M)[I]; }
    };

    template <class At>
    TypeBuilder& AddField(const std::string& name) {
        using V = std::remove_cvref_t<decltype(At::Of(std::declval<T&>()))>;
        Reject(name);
        FieldInfo f;
        f.name = name;
        f.get = [](const Component& c) { return reflect::Codec<V>::Get(At::Of(static_cast<const T&>(c))); };
        f.set = [](Component& c, const Json& j, const RefContext& ctx) {
            reflect::Codec<V>::Set(At::Of(static_cast<T&>(c)), j, ctx);
            // A type that caches what it derives from its fields hears of every write.
            if constexpr (requires(T & t) { t.OnFieldWritten(); }) static_cast<T&>(c).OnFieldWritten();
        };
        f.labelText = InternLabel(name);
        f.label = [](Component& c, const char* label) {
            reflect::LabelValue(At::Of(static_cast<T&>(c)), label);
        };
        f.validate = [](const Component& c, std::vector<std::string>& out, const std::string& where) {
            reflect::ValidateValue(At::Of(static_cast<const T&>(c)), out, where);
        };
        if constexpr (IsRef<V>::value)
            f.target = [](const Component& c) -> const Object* {
                return At::Of(static_cast<const T&>(c)).Get();
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    void Reject(const std::string& name) {
        for (auto& f : info_.fields)
            if (f.name == name) throw std::logic_error("duplicate field " + name + " on " + info_.name);
    }
    TypeInfo& info_;
};

template <class T>
TypeInfo& Registry::Add(const std::string& name, int startPriority, const std::string& base) {
    if (byName_.count(name)) return *byName_[name];  // registering twice is harmless
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->startPriority = startPriority;
    info->hooks = OverriddenHooks<T>();
    info->type = std::type_index(typeid(T));
    if (!base.empty()) {
        info->base = Find(base);
        if (!info->base) throw std::logic_error("base type " + base + " of " + name + " is not registered");
        info->fields = info->base->fields;
        info->methods = info->base->methods;
        info->dynamicGet = info->base->dynamicGet;
        info->dynamicSet = info->base->dynamicSet;
    }
    if constexpr (!std::is_abstract_v<T>)
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    TypeBuilder<T> b(*info);
    T::Reflect(b);
    TypeInfo& ref = *info;
    byType_[ref.type] = &ref;
    byName_[name] = std::move(info);
    return ref;
}

template <class T>
T& SceneObject::AddComponent() {
    return static_cast<T&>(AddComponent(std::make_unique<T>(), Registry::Get().Of<T>()));
}

/// Read a field by name: the registered fields, then the type's run-time names. Throws
/// std::invalid_argument naming the type when it has no such field.
Json GetFieldValue(const Component& c, const std::string& name);
/// What a reference field points at, without making its JSON (for readers that poll every
/// frame): the scene object, transform or component, or null when empty or destroyed. Throws
/// std::invalid_argument when the type has no such field or it is not a reference.
const Object* GetFieldTarget(const Component& c, const std::string& name);
/// Write a field by name (same lookup). Throws std::invalid_argument on an unknown name or a bad value.
void SetFieldValue(Component& c, const std::string& name, const Json& value, const RefContext& ctx);

/// Give every Ref and Array field of `c` its field name for fault messages.
void LabelFields(Component& c);

}  // namespace ah

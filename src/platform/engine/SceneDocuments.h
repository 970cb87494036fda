// The parsed scene and prefab files behind a SceneSource (loader-internal). Parsed with simdjson:
// a 5,000-object scene parses in a few milliseconds where a full nlohmann tree took tens of
// milliseconds to build and as long again to free. Field values become Json once, when parsed.
#pragma once

#include <simdjson.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Reflection.h"

namespace ah {

/// One file: `document` holds the tape that `root` points into (the parser's own work buffers
/// are freed once it is done).
struct ParsedFile {
    std::string file;  // "prefabs/NAME.json", for messages
    std::unique_ptr<simdjson::dom::document> document;
    simdjson::dom::element root;
    std::string error;  // why it could not be read or parsed; empty when fine
};

/// What a component entry (or an override's fields) sets, worked out once when the files are
/// parsed: its values made into Json, and the order a type's fields take them in.
struct EntryPlan {
    struct Value {
        std::string_view key;
        Json json;
        const FieldInfo* field = nullptr;  // of `type`; null for a key that names no field of it
    };
    const TypeInfo* type = nullptr;  // the type named by the entry (null: unknown, or an override's)
    std::vector<Value> values;       // every key but "type" and "enabled", in file order
    std::vector<uint32_t> order;     // into `values`: each field of `type` given, in registration order
    bool unknown = false;            // some value names no field of `type`
    enum class Enabled : unsigned char { Absent, On, Off, NotABool };
    Enabled enabled = Enabled::Absent;  // the entry's "enabled" key (the first of them)
};

struct SceneDocuments {
    ParsedFile scene;
    std::map<std::string, ParsedFile, std::less<>> prefabs;  // by prefab name, followed through nesting
    // The plans of every component entry and override of these documents, so a source built again
    // and again converts and orders its values once. Each under where its object's first key is
    // stored (every key of a document is stored apart, in file order), sorted by that address: a
    // build asks for them mostly in that order, so the next one is usually the one after the last.
    using Planned = std::pair<const char*, EntryPlan>;
    std::vector<Planned> plans;
    size_t objectCount = 0;  // entries in the scene file's object tree (prefab contents not counted)

    /// The plan of a component entry or an override's fields object, or null (an empty object).
    /// `hint`: where the last one was found plus one, kept by the caller between calls.
    const EntryPlan* PlanOf(simdjson::dom::object o, size_t& hint) const {
        for (auto field : o) {
            const char* key = field.key.data();
            if (hint < plans.size() && plans[hint].first == key) return &plans[hint++].second;
            auto it = std::lower_bound(plans.begin(), plans.end(), key, [](const Planned& p, const char* k) {
                return std::less<const char*>()(p.first, k);
            });
            if (it == plans.end() || it->first != key) return nullptr;
            hint = static_cast<size_t>(it - plans.begin()) + 1;
            return &it->second;
        }
        return nullptr;
    }
};

namespace doc {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;
using List = simdjson::dom::array;
using Kind = simdjson::dom::element_type;

inline bool Member(Object o, std::string_view key, Element& out) {
    return o.at_key(key).get(out) == simdjson::SUCCESS;
}
inline bool Has(Object o, std::string_view key) {
    Element e;
    return Member(o, key, e);
}
inline bool AsObject(Element e, Object& out) {
    return e.get_object().get(out) == simdjson::SUCCESS;
}
inline bool AsList(Element e, List& out) {
    return e.get_array().get(out) == simdjson::SUCCESS;
}
inline bool AsString(Element e, std::string_view& out) {
    return e.get_string().get(out) == simdjson::SUCCESS;
}

/// The value as a Json, for the field codecs.
Json ToJson(Element e);

/// Make the plans of every component entry and override under `e` (objects, children,
/// components, overrides) into `out`.
void CollectPlans(Element e, std::vector<SceneDocuments::Planned>& out);
/// How many object entries the list holds, with their children's.
size_t CountObjects(Element list);

}  // namespace doc
}  // namespace ah

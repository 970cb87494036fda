// The parsed scene and prefab files behind a SceneSource (loader-internal). Parsed with simdjson:
// a 5,000-object scene parses in a few milliseconds where a full nlohmann tree took tens of
// milliseconds to build and as long again to free. Field values become Json only when set.
#pragma once

#include <simdjson.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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

struct SceneDocuments {
    ParsedFile scene;
    std::map<std::string, ParsedFile, std::less<>> prefabs;  // by prefab name, followed through nesting
    // Component field values (of entries and overrides) made into Json once, when the files are
    // parsed, so a source built again and again does not convert them each time. Keyed by where
    // the field's key is stored in its document: every key of a document is stored apart.
    std::unordered_map<const char*, Json> fieldValues;

    /// The value of the field whose key is `key` (a view into one of these documents), or null.
    const Json* FieldValue(std::string_view key) const {
        auto it = fieldValues.find(key.data());
        return it == fieldValues.end() ? nullptr : &it->second;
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

/// Convert the component field values of every object entry under `e` (objects, children,
/// components, overrides) into `out`.
void CollectFieldValues(Element e, std::unordered_map<const char*, Json>& out);

}  // namespace doc
}  // namespace ah

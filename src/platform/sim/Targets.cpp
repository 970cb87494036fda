/*
 * Finds the object or component that a command names, or throws a CommandError saying what was not
 * found. A "path" wins over a "type" when both are given; a "type" is looked up through the whole
 * hierarchy, with "index" choosing among the matches. The references returned point into the
 * scene, so they must not be kept past the life of the object.
 */
#include "platform/sim/Targets.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/sim/CommandArgs.h"

namespace ah::sim {

namespace {
// Fits in an int, so the cast for GetComponentByType loses nothing.
constexpr long kMaxIndex = 1L << 30;

// Separates a misspelt type from a known one that the scene merely lacks.
void CheckTypeName(const std::string& typeName) {
    if (!Registry::Get().Find(typeName)) throw CommandError("unknown component type \"" + typeName + "\"");
}

bool IsA(const Component& c, const std::string& typeName) {
    // A component without type information matches no name.
    return c.Type() && c.Type()->IsA(typeName);
}

SceneObject& ObjectAt(Scene& scene, const std::string& path) {
    SceneObject* o = scene.Find(path);
    if (!o) throw CommandError("no object at \"" + path + "\" in scene " + scene.Name());
    return *o;
}

Component& ComponentByType(Scene& scene, const Json& c) {
    std::string type = NeedString(c, "type");
    CheckTypeName(type);
    long index = OptInt(c, "index", 0, kMaxIndex).value_or(0);
    Component* found = FindComponentOfType(scene, type, index);
    if (!found) {
        // Indexes count from 0, so "#1" in the message is the second match. Index 0 is left out of
        // the text.
        std::string which = index == 0 ? "no " + type : "no " + type + " #" + std::to_string(index);
        throw CommandError(which + " in scene " + scene.Name());
    }
    return *found;
}
}  // namespace

// Counts matches across objects: with two on the first object and one on the second, index 2 gives
// the one on the second. Returns null when there are too few.
Component* FindComponentOfType(Scene& scene, const std::string& typeName, long index) {
    Component* found = nullptr;
    long seen = 0;
    scene.ForEachInHierarchy([&](SceneObject& o) {
        // Returning from the lambda ends one visit, not the walk, so the remaining objects are
        // passed over here.
        if (found) return;
        for (auto& comp : o.Components())
            if (IsA(*comp, typeName) && seen++ == index) {
                found = comp.get();
                return;
            }
    });
    return found;
}

SceneObject& TargetObject(Scene& scene, const Json& c) {
    if (c.contains("path")) return ObjectAt(scene, NeedString(c, "path"));
    if (c.contains("type")) return ComponentByType(scene, c).Object();
    throw CommandError("needs a target: \"path\" or \"type\"");
}

// With "path", "component" is required and "index" counts on that object. With "type", "index"
// counts across the scene and "component" is optional.
Component& TargetComponent(Scene& scene, const Json& c) {
    if (c.contains("path")) {
        SceneObject& o = ObjectAt(scene, NeedString(c, "path"));
        std::string type = NeedString(c, "component");
        CheckTypeName(type);
        long index = OptInt(c, "index", 0, kMaxIndex).value_or(0);
        Component* comp = o.GetComponentByType(type, static_cast<int>(index));
        if (!comp)
            throw CommandError("no " + type + (index ? " #" + std::to_string(index) : "") + " on " +
                               o.Path());
        return *comp;
    }
    if (c.contains("type")) {
        Component& comp = ComponentByType(scene, c);
        auto other = OptString(c, "component");
        // Tested before searching the object, so that with two components of one type on it the
        // one picked by "index" is returned and not the first.
        if (!other || IsA(comp, *other)) return comp;
        CheckTypeName(*other);
        // "index" was already used to pick `comp`, so this takes the first match on its object.
        Component* onObject = comp.Object().GetComponentByType(*other, 0);
        if (!onObject) throw CommandError("no " + *other + " on " + comp.Object().Path());
        return *onObject;
    }
    throw CommandError("needs a target: \"path\" or \"type\"");
}

// With "path" the first `typeName` on the object is taken and "index" is not read. With "type" the
// component found must itself be a `typeName`: unlike TargetComponent, its object is not searched
// for one.
Component& TargetWidget(Scene& scene, const Json& c, const std::string& typeName) {
    if (c.contains("path")) {
        SceneObject& o = ObjectAt(scene, NeedString(c, "path"));
        Component* comp = o.GetComponentByType(typeName, 0);
        if (!comp) throw CommandError("no " + typeName + " on " + o.Path());
        return *comp;
    }
    if (c.contains("type")) {
        Component& comp = ComponentByType(scene, c);
        if (!IsA(comp, typeName)) throw CommandError(comp.Describe() + " is not a " + typeName);
        return comp;
    }
    throw CommandError("needs a target: \"path\" or \"type\"");
}

}  // namespace ah::sim

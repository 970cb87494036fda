// Target resolution: a command names its object by "path" ("/Root/Child", names from the scene
// root) or a component by "type" ("the first component of type T in the scene, active or not";
// "index": k for the k-th, in hierarchy order). Failures throw CommandError naming what is missing.
#pragma once

#include <string>

#include "platform/engine/Reflection.h"

namespace ah {
class Scene;
class SceneObject;
class Component;
}  // namespace ah

namespace ah::sim {

/// The object a command addresses: by "path", or the object of the "type" component.
SceneObject& TargetObject(Scene& scene, const Json& c);
/// The component a command addresses: with "path", the "component" type on that object ("index":
/// the k-th of that type there); with "type", that component, or the "component" type on its object.
Component& TargetComponent(Scene& scene, const Json& c);
/// Like TargetComponent, for commands that act on one kind of widget ("Button", "Toggle"): with
/// "path" the first `typeName` on the object; with "type" the component, which must be a `typeName`.
Component& TargetWidget(Scene& scene, const Json& c, const std::string& typeName);
/// The k-th component of `typeName` (or a type derived from it) in hierarchy order, inactive included.
Component* FindComponentOfType(Scene& scene, const std::string& typeName, long index);

}  // namespace ah::sim

/*
 * Walks every object the hierarchy visit yields and lets each reflected field's own validate hook
 * append its findings to one shared list.
 */
#include "platform/engine/SceneValidation.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Scene.h"

namespace ah {

std::vector<std::string> Validate(const Scene& scene) {
    std::vector<std::string> out;
    scene.ForEachInHierarchy([&](SceneObject& o) {
        std::string path = o.Path();
        for (const auto& c : o.Components()) {
            const TypeInfo* type = c->Type();
            // Without type info there is no field list to walk, so the component adds nothing.
            if (!type) continue;
            for (const FieldInfo& f : type->fields)
                if (f.validate) f.validate(*c, out, path + ": " + type->name + "." + f.name);
        }
    });
    return out;
}

}  // namespace ah

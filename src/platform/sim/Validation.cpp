/*
 * Walks the scene in hierarchy order and lets each reflected field that has a validate hook append
 * its own lines; components without a reflected type are skipped.
 */
#include "platform/sim/Validation.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Scene.h"

namespace ah::sim {

std::vector<std::string> ValidateScene(const Scene& scene) {
    std::vector<std::string> out;
    scene.ForEachInHierarchy([&](SceneObject& o) {
        for (auto& c : o.Components()) {
            if (!c->Type()) continue;
            for (const FieldInfo& f : c->Type()->fields)
                if (f.validate) f.validate(*c, out, o.Path() + " " + c->TypeName() + "." + f.name);
        }
    });
    return out;
}

}  // namespace ah::sim

#include "platform/engine/Light.h"

#include "platform/engine/Reflection.h"

namespace ah {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field<&Light::type>("lightType")  // "type" names the component in scene files
        .Field<&Light::color>("color")
        .Field<&Light::intensity>("intensity")
        .Field<&Light::range>("range")
        .Field<&Light::spotAngle>("spotAngle");
}

}  // namespace ah

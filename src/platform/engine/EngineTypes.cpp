// Registers the engine's own component types with the reflection registry.
#include "AllTypes.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"

namespace ah {

void RegisterEngineTypes() {
    auto& r = Registry::Get();
    r.Add<Camera>("Camera");
    r.Add<MeshRenderer>("MeshRenderer");
    r.Add<Light>("Light");
}

}  // namespace ah

// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "frontend/GRCamRotate.h"
#include "frontend/MaterialSetForTruck.h"

namespace ah {

void RegisterFrontendTypes() {
    auto& r = Registry::Get();
    r.Add<GRCamRotate>("GRCamRotate");
    r.Add<MaterialSetForTruck>("MaterialSetForTruck");
}

}  // namespace ah

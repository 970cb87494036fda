#include "frontend/MaterialSetForTruck.h"

#include "core/Settings.h"

namespace ah {

// A stored truck index without a material stops here (logged); the renderers keep their look.
void MaterialSetForTruck::Start() {
    for (auto& renderer : TrucksMesh) renderer->SetMaterial(TruckMerials[Settings::Get(Settings::Equiped)]);
}

void MaterialSetForTruck::Reflect(TypeBuilder<MaterialSetForTruck>& t) {
    t.Field<&MaterialSetForTruck::TrucksMesh>("TrucksMesh")
        .Field<&MaterialSetForTruck::TruckMerials>("TruckMerials");
}

}  // namespace ah

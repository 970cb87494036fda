// Paints renderers with the equipped truck's material (one material per truck, by "Equiped").
#pragma once

#include "platform/engine/Core.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"

namespace ah {

class MaterialSetForTruck : public Component {
  public:
    Array<Ref<MeshRenderer>> TrucksMesh;  // renderers that wear the equipped truck's material
    Array<Material> TruckMerials;         // truck i's material at index i

    void Start() override;

    static void Reflect(TypeBuilder<MaterialSetForTruck>& t);
};

}  // namespace ah

// On a drivable truck: its body's mass and centre of mass follow the carried car models shown on
// it, so a loaded transporter is heavier, slower to stop and sits higher than an empty one.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class TruckLoadMass : public Component {
  public:
    float emptyMass = 10000;        // kg of the truck alone
    Vec3 emptyCenterOfMass{0};      // local, of the truck alone
    float carMass = 1200;           // kg per carried car
    float carCenterHeight = 0.55f;  // m above a car model's origin
    Array<Ref<SceneObject>> Cars;   // every carried car model; those active in the hierarchy count

    void OnEnable() override;
    void FixedUpdate() override;

    /// Cars counted right now.
    int CarriedCount() const;

    static void Reflect(TypeBuilder<TruckLoadMass>& t);

  private:
    void Apply();
};

}  // namespace ah

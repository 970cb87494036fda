// On a drivable truck: its body's mass and centre of mass follow the carried car models shown on
// it, so a loaded transporter is heavier, slower to stop and sits higher than an empty one.
#pragma once

#include <vector>

#include "platform/engine/Core.h"

namespace ah {

class RigidBody;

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
    /// Whether anything Apply reads may have changed since it last ran (then notes it anew).
    bool LoadChanged();

    // What the load was last worked out from: every car slot, and the settings.
    struct Slot {
        const SceneObject* car = nullptr;
        bool active = false;
        bool below = false;   // under the truck: its place on it changes only with these stamps
        uint32_t stamps = 0;  // change stamps from the car up to the truck (excluded)
        bool operator==(const Slot&) const = default;
    };
    std::vector<Slot> slots_;
    bool known_ = false;
    float knownEmptyMass_ = 0, knownCarMass_ = 0, knownCarHeight_ = 0, knownMass_ = 0;
    Vec3 knownEmptyCom_{0}, knownScale_{1}, knownCom_{0};
    Ref<RigidBody> knownBody_;
};

}  // namespace ah

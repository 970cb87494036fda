/*
 * Copies the two reflected lean factors into the VehicleController of the same object on enable;
 * an edit to the fields while enabled reaches the vehicle only at the next enable.
 */
#include "actors/JointLeanSetter.h"

#include "core/Require.h"
#include "platform/vehicle/VehicleController.h"

namespace ah {

void JointLeanSetter::OnEnable() {
    VehicleController& vehicle = Require(GetComponent<VehicleController>(), "VehicleController");
    vehicle.chassisHorizontalLean = HorizontalLean;
    vehicle.chassisVerticalLean = VerticalLean;
}

void JointLeanSetter::Reflect(TypeBuilder<JointLeanSetter>& t) {
    t.Field<&JointLeanSetter::VerticalLean>("VerticalLean")
        .Field<&JointLeanSetter::HorizontalLean>("HorizontalLean");
}

}  // namespace ah

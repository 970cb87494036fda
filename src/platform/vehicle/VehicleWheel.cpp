/*
 * Binds the wheel's settings and its model to reflection names; the live state that the controller
 * rewrites each step, such as slip, is left out.
 */
#include "platform/vehicle/VehicleWheel.h"

namespace ah {

void VehicleWheel::Reflect(TypeBuilder<VehicleWheel>& t) {
    t.Field<&VehicleWheel::radius>("radius")
        .Field<&VehicleWheel::suspensionRestLength>("suspensionRestLength")
        .Field<&VehicleWheel::suspensionTravel>("suspensionTravel")
        .Field<&VehicleWheel::steer>("steer")
        .Field<&VehicleWheel::power>("power")
        .Field<&VehicleWheel::handbrake>("handbrake")
        .Field<&VehicleWheel::model>("model");
}

}  // namespace ah

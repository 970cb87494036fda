// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/OnScreenControls.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace ah {

void RegisterVehicleTypes() {
    auto& r = Registry::Get();
    r.Add<VehicleWheel>("VehicleWheel");
    r.Add<VehicleController>("VehicleController");
    r.Add<DrivingCamera>("DrivingCamera");
    // The on-screen driving controls are UI widgets of the kit (the UI folder knows no vehicles).
    RegisterOnScreenControlTypes();
}

}  // namespace ah

/*
 * Sets playerCar before ReAcquireTarget, so the camera takes up this vehicle and not the previous
 * one, then passes its controller to the dashboard hub.
 */
#include "gameplay/PlayerVehicle.h"

#include "platform/engine/Core.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace ah {

void HandVehicleToPlayer(SceneObject& vehicle) {
    DrivingCamera& camera = DrivingCamera::instance.Value();
    camera.playerCar.Reset(&vehicle.Xform());
    camera.ReAcquireTarget();
    DashboardInputHub::SetCurrentVehicle(vehicle.GetComponent<VehicleController>());
}

}  // namespace ah

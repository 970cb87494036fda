// Hands a vehicle to the player: the driving camera follows it and the on-screen controls steer it.
#pragma once

namespace ah {

class SceneObject;

/// Makes `vehicle` the driving camera's target (taken up at once) and the dashboard hub's current
/// vehicle. Throws MissingReference when the scene has no driving camera.
void HandVehicleToPlayer(SceneObject& vehicle);

}  // namespace ah

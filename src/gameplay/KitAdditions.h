// The game's additions to the vehicle kit, installed once per process at the kit's extension
// points: reset point, hard brake and sound switch (every vehicle), hood view dashboard (driving
// camera), dashboard steering-wheel swap (on-screen controls) and the ship wheel picture.
#pragma once

namespace ah {

/// Installs the additions (again: a second call leaves one copy of each). The level controller
/// does it when it wakes, first thing in its scene, and removes them when its scene unloads, so
/// only levels have them.
void InstallKitAdditions();
/// Back to the bare kit.
void RemoveKitAdditions();

class Image;
class OnScreenControls;

/// When `level` is 4 (the ship level), steeringWheel[index] of `controls` shows the ship's wheel
/// picture (`steerSprite`); otherwise nothing.
void ShipSteering(OnScreenControls& controls, int level, int index);

/// The dashboard image (or, with `steeringImage`, the steering image inside the dashboard) of
/// the scene's UI objects; throws MissingReference when the scene has none.
Image& DashboardImage(bool steeringImage);

}  // namespace ah

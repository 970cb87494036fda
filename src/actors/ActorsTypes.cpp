// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "actors/GizmosWayPointShower.h"
#include "actors/HeliFanRotation.h"
#include "actors/JointLeanSetter.h"
#include "actors/LeftJoystickPlayerController.h"
#include "actors/MouseOrbitImproved.h"
#include "actors/RotatingAroundXAxis.h"
#include "actors/StoppingPointHandler.h"
#include "actors/TextureOffsetMovement.h"
#include "actors/UiObjectController.h"
#include "actors/WaterAnim.h"
#include "actors/WayPointHandler.h"

namespace ah {

// Each type is added under a string that equals its class name but is a separate literal, so
// renaming a class does not change its key by itself. RegisterAllTypes runs this after the engine,
// physics, UI and vehicle registrations. A new component of this folder gets registered only with
// an include above and a line here.
void RegisterActorsTypes() {
    auto& r = Registry::Get();
    r.Add<LeftJoystickPlayerController>("LeftJoystickPlayerController");
    r.Add<MouseOrbitImproved>("MouseOrbitImproved");
    r.Add<UiObjectController>("UiObjectController");
    r.Add<WayPointHandler>("WayPointHandler");
    r.Add<StoppingPointHandler>("StoppingPointHandler");
    r.Add<GizmosWayPointShower>("GizmosWayPointShower");
    r.Add<HeliFanRotation>("HeliFanRotation");
    r.Add<RotatingAroundXAxis>("RotatingAroundXAxis");
    r.Add<TextureOffsetMovement>("TextureOffsetMovement");
    r.Add<WaterAnim>("WaterAnim");
    r.Add<JointLeanSetter>("JointLeanSetter");
}

}  // namespace ah

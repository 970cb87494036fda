// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "actors/GizmosWayPointShower.h"
#include "actors/HeliFanRotation.h"
#include "actors/RotatingAroundXAxis.h"
#include "actors/StoppingPointHandler.h"
#include "actors/WayPointHandler.h"

namespace ah {

void RegisterActorsTypes() {
    auto& r = Registry::Get();
    r.Add<HeliFanRotation>("HeliFanRotation");
    r.Add<RotatingAroundXAxis>("RotatingAroundXAxis");
    r.Add<WayPointHandler>("WayPointHandler");
    r.Add<StoppingPointHandler>("StoppingPointHandler");
    r.Add<GizmosWayPointShower>("GizmosWayPointShower");
}

}  // namespace ah

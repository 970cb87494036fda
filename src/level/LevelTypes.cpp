// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "level/DummyTruckController.h"
#include "level/DummyTruckLanding.h"
#include "level/LoadingGuide.h"
#include "level/ObjectivePanelController.h"
#include "level/PointActivityController.h"
#include "level/PointerAbovePlayer.h"
#include "level/PointerHandler.h"
#include "level/RoadGraph.h"
#include "level/TimerController.h"
#include "level/TriggerEnterScript.h"
#include "level/TruckInsideDummyCar.h"
#include "level/TruckLoadMass.h"
#include "level/WaterCollision.h"

namespace ah {

// Types such as DummyTruckController describe their fields in their own Reflect; this function
// enters them in the registry, each under a name spelled like its class. A new component type here
// needs both its header above and a line below. LevelRun has no line: it has pure virtual
// functions, so it cannot be created by itself.
void RegisterLevelTypes() {
    auto& r = Registry::Get();
    r.Add<PointActivityController>("PointActivityController");
    r.Add<TriggerEnterScript>("TriggerEnterScript");
    r.Add<DummyTruckController>("DummyTruckController");
    r.Add<DummyTruckLanding>("DummyTruckLanding");
    r.Add<TruckInsideDummyCar>("TruckInsideDummyCar");
    r.Add<TruckLoadMass>("TruckLoadMass");
    r.Add<TimerController>("TimerController");
    r.Add<ObjectivePanelController>("ObjectivePanelController");
    r.Add<WaterCollision>("WaterCollision");
    r.Add<PointerHandler>("PointerHandler");
    r.Add<PointerAbovePlayer>("PointerAbovePlayer");
    r.Add<RoadGraph>("RoadGraph");
    r.Add<LoadingGuide>("LoadingGuide");
}

}  // namespace ah

// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "gameplay/CarControlChanger.h"
#include "gameplay/CommonOnScreenControl.h"
#include "gameplay/DrivingCameraHood.h"
#include "gameplay/GameManager.h"
#include "gameplay/TruckInHandler.h"
#include "gameplay/VehicleResetPoint.h"

namespace ah {

// GameManager's start reaches CarControlChanger::instance through the first stage update on
// loading and unloading levels, so the changer must be ready by then. Keep that in mind when
// changing either priority.
void RegisterGameplayTypes() {
    Registry& r = Registry::Get();
    r.Add<CarControlChanger>("CarControlChanger", CarControlChanger::kStartPriority);
    r.Add<GameManager>("GameManager", 0);
    r.Add<TruckInHandler>("TruckInHandler");
    r.Add<CommonOnScreenControl>("CommonOnScreenControl");
    r.Add<VehicleResetPoint>("VehicleResetPoint");
    r.Add<DrivingCameraHood>("DrivingCameraHood");
}

}  // namespace ah

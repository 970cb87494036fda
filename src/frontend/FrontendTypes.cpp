// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "frontend/GRCamRotate.h"
#include "frontend/LevelSelectionController.h"
#include "frontend/LevelTileMarks.h"
#include "frontend/LoadingController.h"
#include "frontend/MainMenuController.h"
#include "frontend/MaterialSetForTruck.h"
#include "frontend/ModeSelection.h"
#include "frontend/PanelSoundCheck.h"
#include "frontend/TruckSelectionController.h"

namespace ah {

// Each string is the name its type is registered under and is independent of the C++ identifier:
// renaming a class does not change it. A new component of this folder needs its own line here as
// well as its include, because nothing in this function discovers types by itself.
void RegisterFrontendTypes() {
    auto& r = Registry::Get();
    r.Add<MainMenuController>("MainMenuController");
    r.Add<PanelSoundCheck>("PanelSoundCheck");
    r.Add<ModeSelection>("ModeSelection");
    r.Add<LevelSelectionController>("LevelSelectionController");
    r.Add<LevelTileMarks>("LevelTileMarks");
    r.Add<TruckSelectionController>("TruckSelectionController");
    r.Add<GRCamRotate>("GRCamRotate");
    r.Add<LoadingController>("LoadingController");
    r.Add<MaterialSetForTruck>("MaterialSetForTruck");
}

}  // namespace ah

// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "level/DummyTruckController.h"
#include "level/TruckInsideDummyCar.h"

namespace ah {

void RegisterLevelTypes() {
    auto& r = Registry::Get();
    r.Add<DummyTruckController>("DummyTruckController");
    r.Add<TruckInsideDummyCar>("TruckInsideDummyCar");
}

}  // namespace ah

#include "level/PointerHandler.h"

#include "core/Settings.h"
#include "level/LevelCatalogue.h"
#include "level/LevelRun.h"
#include "level/LevelSettings.h"

namespace ah {

void PointerHandler::Start() {
    levelNo = StoredLevel();
}

void PointerHandler::Update() {
    const std::optional<Vec3> target = Target();
    if (!target) return;
    // Turned again only when the target moved or the arrow did (itself or what it hangs under,
    // which moves its version on): else the turn would come out the same.
    Transform& arrow = *PointerObject;
    if (*target == aimedAt_ && &arrow == aimed_ && arrow.WorldVersion() == aimedVersion_) return;
    arrow.LookAt(*target, Vec3(0, 1, 0));
    aimedAt_ = *target;
    aimed_ = &arrow;
    arrow.Position();  // a fresh pose: a later change to it, or above it, moves the version on
    aimedVersion_ = arrow.WorldVersion();
}

std::optional<Vec3> PointerHandler::Target() const {
    const int mode = StoredMode();  // read every frame, like the equipped truck
    const int n = levelNo;
    if (mode != Settings::kModeTruck && mode != Settings::kModeHarbour) return std::nullopt;
    if (LevelCatalogue::IsLoading(mode, n))
        return DestinationPoint[Settings::Get(Settings::Equiped)]->Position();
    if (mode == Settings::kModeTruck && LevelCatalogue::IsDriving(mode, n))
        return TruckDestinationPoint[n / 3]->Position();
    if (mode == Settings::kModeHarbour) {
        if (n == 2) return LevelRun::current->truckParkPointMode2[0]->Xform().Position();
        if (n == 6) return TruckDestinationPoint[1]->Position();
        if (n == 9) return TruckDestinationPoint[2]->Position();
    }
    // Unloading levels, the ship level and numbers outside the catalogue: the current car place.
    LevelRun& gm = *LevelRun::current;
    // After the last car of an unloading level there may be none: keep pointing where we were.
    if (!gm.LoadCarStartPositions.InRange(gm.Points)) return std::nullopt;
    return gm.LoadCarStartPositions[gm.Points]->Position();
}

void PointerHandler::Reflect(TypeBuilder<PointerHandler>& t) {
    t.Field<&PointerHandler::PointerObject>("PointerObject")
        .Field<&PointerHandler::DestinationPoint>("DestinationPoint")
        .Field<&PointerHandler::TruckDestinationPoint>("TruckDestinationPoint")
        .Field<&PointerHandler::levelNo>("levelNo");
}

}  // namespace ah

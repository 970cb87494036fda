// GameManager: the level counter and the stage update. The park point reports each parked
// vehicle; the update then opens the next stage or completes the level (by equality only).
#include "core/Settings.h"
#include "gameplay/CarControlChanger.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerVehicle.h"
#include "level/DummyTruckController.h"
#include "level/LevelCatalogue.h"
#include "platform/engine/SafeInt.h"

namespace ah {

void GameManager::PointsDecrement() {
    Points = SatAdd(Points, -1);
    const int mode = Settings::Get(Settings::ModeNo);
    // The stage of car k has guide child k - 1, reached after the decrement.
    if (mode == 0 || mode == 1) GuideOfLevel(mode)->Xform().GetChild(Points).Object().SetActive(false);
    UpdateLevel();
}

void GameManager::PointsIncrement() {
    const int mode = Settings::Get(Settings::ModeNo);
    // The stage with Points = i has guide child i, hidden before the increment.
    if (mode == 0 || mode == 1) GuideOfLevel(mode)->Xform().GetChild(Points).Object().SetActive(false);
    Points = SatAdd(Points, 1);
    UpdateLevel();
}

void GameManager::UpdateLevel() {
    const int mode = Settings::Get(Settings::ModeNo);
    if (mode != 0 && mode != 1) return;
    const LevelKind kind = LevelCatalogue::KindOf(mode, levelNo);
    if (kind == LevelKind::Unloading) {
        const int entry = mode == 1 ? PointsArrayMode2[ZeroBased(levelNo)] : PointsArray[ZeroBased(levelNo)];
        if (Points == entry)
            GameComplete();
        else
            UnloadingStage();
        return;
    }
    if (Points == 0) {
        GameComplete();
        return;
    }
    if (kind == LevelKind::Loading) {
        LoadingStage();
    } else if (kind == LevelKind::Driving) {
        const int spot = LevelCatalogue::DrivingSpotIndex(mode, levelNo);
        if (mode == 1)
            DrivingStage(spot, driverPosMode2, truckLevelStarPosMode2, truckParkPointMode2);
        else
            DrivingStage(spot, DriverPositions, TruckLevelStartPos, TruckParkPoints);
    }
    // The ship level was set up by the level start; nothing to do per stage.
}

void GameManager::LoadingStage() {
    DummyTruckController& dummy = dummyTruckController[Settings::Get(Settings::Equiped)].Value();
    dummy.SetParkingPoint(Points);
    dummy.SetDummyCar(Points);
    CarControlChanger::instance->ChangeCarControlTo(Points, LoadCarStartPositions[ZeroBased(Points)].Value());
    dummy.SetPlane(Points <= 3 ? 2 : 1);
}

void GameManager::UnloadingStage() {
    const int equipped = Settings::Get(Settings::Equiped);
    DummyTruckController& dummy = dummyTruckController[equipped].Value();
    dummy.SetDummyCar(SatAdd(Points, 1));
    LoadCarStartPositions[Points]->Object().SetActive(true);
    Log::Info(std::to_string(Points) + ": Points");
    bool found = false;
    Array<Ref<Transform>>& spots = UnloadStartPointsOf(equipped, &found);
    if (found) CarControlChanger::instance->ChangeCarControlTo(SatAdd(Points, 1), spots[Points].Value());
    dummy.SetPlane(Points <= 2 ? 2 : 1);
}

Array<Ref<Transform>>& GameManager::UnloadStartPointsOf(int truck, bool* found) {
    *found = truck >= 0 && truck < static_cast<int>(UnloadLevelStartPoints.size());
    return UnloadLevelStartPoints[*found ? truck : 0];
}

void GameManager::DrivingStage(int spot, Array<Ref<Transform>>& driverSpots,
                               Array<Ref<Transform>>& truckSpots, Array<Ref<SceneObject>>& parkPoints) {
    SceneObject& truck = trucks[Settings::Get(Settings::Equiped)].Value();
    truck.SetActive(true);
    hornTruckBtn->SetActive(true);
    const Transform& driverSpot = driverSpots[spot].Value();
    driver->Xform().SetPosition(driverSpot.Position());
    driver->Xform().SetRotation(driverSpot.Rotation());
    const Transform& truckSpot = truckSpots[spot].Value();
    truck.Xform().SetPosition(truckSpot.Position());
    truck.Xform().SetRotation(truckSpot.Rotation());
    parkPoints[spot]->SetActive(true);
    HandVehicleToPlayer(truck);
}

}  // namespace ah

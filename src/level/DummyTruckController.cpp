/*
 * Switches scene objects on and off to dress the transporter for the current stage. OnEnable
 * caches the level number, and SetDummyCar and SetParkingPoint use it to pick between the first
 * and second set, so the component must be enabled before either is called. The two choices are
 * independent: level 3 takes the second cars but the first park points, level 4 takes the second
 * of both.
 */
#include "level/DummyTruckController.h"

#include <algorithm>
#include <array>

#include "level/LevelSettings.h"
#include "platform/engine/SafeInt.h"

namespace ah {

namespace {
// The same level numbers in both modes.
constexpr std::array kNewCarLevels{1, 3, 4, 6, 10, 12, 16, 18, 19};
constexpr std::array kNewParkPointLevels{1, 4, 10, 16, 19};

template <class Set>
bool Contains(const Set& set, int level) {
    return std::find(set.begin(), set.end(), level) != set.end();
}
}  // namespace

bool DummyTruckController::UsesNewCars(int level) {
    return Contains(kNewCarLevels, level);
}
bool DummyTruckController::UsesNewParkPoints(int level) {
    return Contains(kNewParkPointLevels, level);
}

void DummyTruckController::OnEnable() {
    levelNo = StoredLevel();
}

void DummyTruckController::SetDummyCar(int index) {
    // A pointer rather than a reference, so that it can be aimed at the second set below. The set
    // not chosen is left untouched.
    Array<Ref<SceneObject>>* cars = &DummyCars;
    if (UsesNewCars(levelNo)) {
        Log::Info("Above");
        cars = &DummyCarsNew;
    } else {
        Log::Info("Below");
    }
    for (int i = 0; i < cars->Length(); ++i) (*cars)[i]->SetActive(false);
    // With five cars and index 2, cars 2, 3 and 4 show; an index equal to the length leaves the
    // whole set hidden.
    for (int i = index; i < cars->Length(); ++i) (*cars)[i]->SetActive(true);
}

void DummyTruckController::SetParkingPoint(int index) {
    Array<Ref<SceneObject>>& points = UsesNewParkPoints(levelNo) ? ParkPointsNew : ParkPoints;
    points[ZeroBased(index)]->SetActive(true);
}

void DummyTruckController::SetPlane(int index) {
    for (int i = 0; i < Planes.Length(); ++i) Planes[i]->SetActive(false);
    Planes[ZeroBased(index)]->SetActive(true);
}

void DummyTruckController::Reflect(TypeBuilder<DummyTruckController>& t) {
    t.Field<&DummyTruckController::DummyCars>("DummyCars")
        .Field<&DummyTruckController::DummyCarsNew>("DummyCarsNew")
        .Field<&DummyTruckController::ParkPoints>("ParkPoints")
        .Field<&DummyTruckController::ParkPointsNew>("ParkPointsNew")
        .Field<&DummyTruckController::Planes>("Planes")
        .Field<&DummyTruckController::levelNo>("levelNo")
        .Method<&DummyTruckController::SetDummyCar>("SetDummyCar")
        .Method<&DummyTruckController::SetParkingPoint>("SetParkingPoint")
        .Method<&DummyTruckController::SetPlane>("SetPlane");
}

}  // namespace ah

#include "gameplay/VehicleResetPoint.h"

#include "platform/vehicle/VehicleController.h"

namespace ah {

void VehicleResetPoint::Reflect(TypeBuilder<VehicleResetPoint>& t) {
    t.Field<&VehicleResetPoint::PreviousPositionOfCar>("PreviousPositionOfCar")
        .Field<&VehicleResetPoint::PreviousRotationOfCar>("PreviousRotationOfCar")
        .Field<&VehicleResetPoint::delay>("delay")
        .Field<&VehicleResetPoint::isDelayInc>("isDelayInc")
        .Method<&VehicleResetPoint::Record>("Record")
        .Method<&VehicleResetPoint::ResetCarNow>("ResetCarNow");
}

void VehicleResetPoint::Record() {
    PreviousPositionOfCar = Xform().Position();
    PreviousRotationOfCar = Xform().Rotation();
}

void VehicleResetPoint::Step(bool slowPlayer) {
    // Only time spent moving as the player's vehicle counts, so a vehicle lying still on its
    // side never records its fallen pose.
    isDelayInc = !slowPlayer;
    if (isDelayInc && Object().CompareTag("Player")) delay += Time::deltaTime();
    if (delay >= kRefreshAfter) {
        Record();
        delay = 0;
    }
}

void VehicleResetPoint::ResetCarNow() {
    Xform().SetRotation(PreviousRotationOfCar);
    Xform().SetPosition(PreviousPositionOfCar);
}

VehicleResetPoint& VehicleResetPoint::Of(VehicleController& vehicle) {
    if (auto* point = vehicle.GetComponent<VehicleResetPoint>()) return *point;
    // Added late (the vehicle was enabled before the additions were installed): start from here.
    VehicleResetPoint& point = vehicle.Object().AddComponent<VehicleResetPoint>();
    point.Record();
    return point;
}

}  // namespace ah

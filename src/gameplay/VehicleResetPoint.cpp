#include "gameplay/VehicleResetPoint.h"

#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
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

void VehicleResetPoint::RecordStart() {
    Record();
    startPosition_ = PreviousPositionOfCar;
    startRotation_ = PreviousRotationOfCar;
    hasStart_ = true;
}

void VehicleResetPoint::CatchFall() {
    if (Xform().Position().y >= kBelowWorld) return;
    // A point recorded on the way down has nothing under it: then the stage's own spot.
    RayFilter filter;
    RigidBody* body = GetComponent<RigidBody>();
    filter.ignoreBody = body;
    RaycastHit hit;
    const bool grounded =
        Physics::Raycast(GetScene(), PreviousPositionOfCar + Vec3(0, 1, 0), Vec3(0, -1, 0), 4, hit, filter);
    if (!grounded && hasStart_) {
        PreviousPositionOfCar = startPosition_;
        PreviousRotationOfCar = startRotation_;
    }
    ResetCarNow();
    if (body) {
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
    }
    delay = 0;
    Log::Warning("VehicleResetPoint: " + Object().Path() +
                 " fell below the world; put back at its reset point");
}

void VehicleResetPoint::Step(bool slowPlayer) {
    CatchFall();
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
    // Asked every frame by every vehicle: the points found are kept, each with its vehicle (a
    // destroyed one's entry is taken over by the next vehicle to ask).
    struct Known {
        Ref<VehicleController> vehicle;
        Ref<VehicleResetPoint> point;
    };
    static std::vector<Known> known;
    Known* free = nullptr;
    for (Known& k : known) {
        VehicleResetPoint* point = k.point.Get();
        if (k.vehicle.Get() == &vehicle && point && &point->Object() == &vehicle.Object()) return *point;
        if (!free && (!k.vehicle || !point)) free = &k;
    }
    auto remember = [&](VehicleResetPoint& point) -> VehicleResetPoint& {
        if (!free) free = &known.emplace_back();
        free->vehicle.Reset(&vehicle);
        free->point.Reset(&point);
        return point;
    };
    if (auto* point = vehicle.GetComponent<VehicleResetPoint>()) return remember(*point);
    // Added late (the vehicle was enabled before the additions were installed): start from here.
    VehicleResetPoint& point = vehicle.Object().AddComponent<VehicleResetPoint>();
    point.Record();
    return remember(point);
}

}  // namespace ah

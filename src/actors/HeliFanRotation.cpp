#include "actors/HeliFanRotation.h"

namespace ah {

namespace {
constexpr float kTopSpeed = 10000;   // spin-up stops once past this
constexpr float kSpinUpRate = 5000;  // degrees per second per second
constexpr float kSlowDownRate = -5000;
}  // namespace

void HeliFanRotation::Start() {
    Body = Xform();
    // The start angle is the quaternion's component of the axis, not an Euler angle; both are 0
    // for a part authored at rest.
    Quat q = Body->LocalRotation();
    switch (HeliAxisToRotate) {
        case Axis::X:
            rot = q.x;
            break;
        case Axis::Y:
            rot = q.y;
            break;
        case Axis::Z:
            rot = q.z;
            break;
    }
}

void HeliFanRotation::Update() {
    float dt = Time::deltaTime();
    rot += dt * Speed;  // the speed from before this frame's adjustment
    switch (HeliAxisToRotate) {
        case Axis::Z:
            Body->SetLocalRotation(math::Euler(0, 0, rot));
            break;
        case Axis::Y:
            Body->SetLocalRotation(math::Euler(0, rot, 0));
            break;
        case Axis::X:
            if (IsSlowing && Speed >= 0)
                Speed += dt * kSlowDownRate;
            else if (!IsSlowing && Speed <= kTopSpeed)
                Speed += dt * kSpinUpRate;
            Body->SetLocalRotation(math::Euler(rot, 0, 0));
            break;
    }
}

void HeliFanRotation::Reflect(TypeBuilder<HeliFanRotation>& t) {
    t.Field<&HeliFanRotation::Body>("Body")
        .Field<&HeliFanRotation::Speed>("Speed")
        .Field<&HeliFanRotation::rot>("rot")
        .Field<&HeliFanRotation::IsSlowing>("IsSlowing")
        .Field<&HeliFanRotation::HeliAxisToRotate>("HeliAxisToRotate");
}

}  // namespace ah

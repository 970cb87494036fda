#include "actors/HeliFanRotation.h"

#include <cmath>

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
    // Two turns bring the quaternion back to itself, so the angle is kept within them: the sine
    // of a small angle is the cheap one, and a fan running all level never reaches the argument
    // range where sin and cos lose their precision.
    if (std::fabs(rot) >= 720.f) rot = std::fmod(rot, 720.f);
    // A turn about one axis is that axis's quaternion, built straight from the half angle.
    const float half = rot * math::kDeg2Rad * 0.5f;
    const float s = std::sin(half), c = std::cos(half);
    switch (HeliAxisToRotate) {
        case Axis::Z:
            Body->SetLocalRotation(Quat(c, 0.f, 0.f, s));
            break;
        case Axis::Y:
            Body->SetLocalRotation(Quat(c, 0.f, s, 0.f));
            break;
        case Axis::X:
            if (IsSlowing && Speed >= 0)
                Speed += dt * kSlowDownRate;
            else if (!IsSlowing && Speed <= kTopSpeed)
                Speed += dt * kSpinUpRate;
            Body->SetLocalRotation(Quat(c, s, 0.f, 0.f));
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

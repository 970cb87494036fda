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
    const float step = dt * Speed;  // the speed from before this frame's adjustment
    rot += step;
    // Two turns bring the quaternion back to itself, so the angle is kept within them: the sine
    // of a small angle is the cheap one, and a fan running all level never reaches the argument
    // range where sin and cos lose their precision.
    if (std::fabs(rot) >= 720.f) rot = std::fmod(rot, 720.f);
    const int axis = static_cast<int>(HeliAxisToRotate);
    if (axis == turnAxis_ && step == lastStep_ && sinceExact_ < kExactEvery) {
        // The same turn as last frame: one product instead of a sine and a cosine. Only the look
        // uses it, and the exact angle returns every few frames, so the rounding cannot build up.
        turn_ = turn_ * stepTurn_;
        ++sinceExact_;
    } else {
        // A turn about one axis is that axis's quaternion, built straight from the half angle.
        auto about = [axis](float degrees) {
            const float half = degrees * math::kDeg2Rad * 0.5f;
            const float c = std::cos(half), s = std::sin(half);
            return axis == 0 ? Quat(c, s, 0.f, 0.f) : axis == 1 ? Quat(c, 0.f, s, 0.f) : Quat(c, 0.f, 0.f, s);
        };
        turn_ = about(rot);
        stepTurn_ = about(step);
        lastStep_ = step;
        turnAxis_ = axis;
        sinceExact_ = 0;
    }
    if (HeliAxisToRotate == Axis::X) {
        if (IsSlowing && Speed >= 0)
            Speed += dt * kSlowDownRate;
        else if (!IsSlowing && Speed <= kTopSpeed)
            Speed += dt * kSpinUpRate;
    }
    Body->SetLocalRotation(turn_);
}

void HeliFanRotation::Reflect(TypeBuilder<HeliFanRotation>& t) {
    t.Field<&HeliFanRotation::Body>("Body")
        .Field<&HeliFanRotation::Speed>("Speed")
        .Field<&HeliFanRotation::rot>("rot")
        .Field<&HeliFanRotation::IsSlowing>("IsSlowing")
        .Field<&HeliFanRotation::HeliAxisToRotate>("HeliAxisToRotate");
}

}  // namespace ah

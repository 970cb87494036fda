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
    const bool steady = haveShown_ && rot == shownRot_ && step == step_;
    rot += step;
    // Two turns bring the quaternion back to itself, so the angle is kept within them: the sine
    // of a small angle is the cheap one, and a fan running all level never reaches the argument
    // range where sin and cos lose their precision. fmod is exact, so the turn stays the same.
    if (std::fabs(rot) >= 720.f) rot = std::fmod(rot, 720.f);
    // A turn about one axis is that axis's quaternion, built straight from the half angle.
    if (steady && haveStep_ && ++stepsSinceExact_ < kExactEvery) {
        const float c = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = c;
    } else {
        Exact(step, steady);
    }
    shownRot_ = rot;
    const float c = cos_, s = sin_;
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

// The half angle's cosine and sine worked out from `rot`; a step seen twice in a row is kept.
void HeliFanRotation::Exact(float step, bool steady) {
    const float half = rot * math::kDeg2Rad * 0.5f;
    cos_ = std::cos(half);
    sin_ = std::sin(half);
    stepsSinceExact_ = 0;
    haveShown_ = true;
    if (steady && !haveStep_) {
        const float h = step * math::kDeg2Rad * 0.5f;
        stepCos_ = std::cos(h);
        stepSin_ = std::sin(h);
        haveStep_ = true;
    } else if (!steady) {
        step_ = step;
        haveStep_ = false;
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

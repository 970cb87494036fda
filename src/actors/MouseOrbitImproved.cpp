/*
 * Start takes the yaw and pitch from the authored pose and publishes this camera; LateUpdate then
 * feeds the input axes to Orbit, which moves the angles and derives rotation and position from
 * them. Two caches save work: one keeps the rotation while the angles stand still, the other skips
 * writing a pose the transform already holds.
 */
#include "actors/MouseOrbitImproved.h"

#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"

namespace ah {

void MouseOrbitImproved::Start() {
    instance = this;
    Vec3 e = Xform().EulerAngles();
    // The Euler y angle is the yaw and the Euler x angle the pitch, so the two cross over here.
    x = e.y;
    y = e.x;
    rigidbody = GetComponent<RigidBody>();
    if (rigidbody) rigidbody->freezeRotation = true;
}

float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
    // One turn at most is taken off: with limits -20 and 80, 370 becomes 10, while 800 becomes 440
    // and clamps to 80.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return math::Clamp(angle, min, max);
}

void MouseOrbitImproved::Orbit(float horizontal, float vertical, Vec3 targetPosition, Vec3* position,
                               Quat* rotation) {
    // With the default factors and distance 5, a full axis value of 1 turns the yaw by 120 * 5 *
    // 0.02 = 12 degrees a frame, and the pitch by 2.4.
    x += horizontal * xSpeed * distance * kAxisStep;
    y -= vertical * ySpeed * kAxisStep;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    // `rotationX_` starts as NaN, which is unequal to any number, so the first call works the
    // rotation out.
    if (x != rotationX_ || y != rotationY_) {
        rotation_ = math::Euler(y, x, 0);
        rotationX_ = x;
        rotationY_ = y;
    }
    *rotation = rotation_;
    *position = *rotation * Vec3(0, 0, -distance) + targetPosition;
}

void MouseOrbitImproved::LateUpdate() {
    // After every other per-frame step, so the camera sees where the driver ended up.
    Transform* t = target.Get();
    if (!t) return;
    Vec3 position;
    Quat rotation;
    static const AxisCode horizontal = Input::Axis("Horizontal"), vertical = Input::Axis("Vertical");
    Orbit(Input::GetAxis(horizontal), Input::GetAxis(vertical), t->Position(), &position, &rotation);
    Transform& self = Xform();
    if (position == setPosition_ && rotation == setRotation_ && self.WorldVersion() == setVersion_) return;
    self.SetRotation(rotation);
    self.SetPosition(position);
    setPosition_ = position;
    setRotation_ = rotation;
    self.Position();  // a fresh pose: a later change to it, or above it, moves the version on
    setVersion_ = self.WorldVersion();
}

void MouseOrbitImproved::Reflect(TypeBuilder<MouseOrbitImproved>& t) {
    t.Field<&MouseOrbitImproved::target>("target")
        .Field<&MouseOrbitImproved::distance>("distance")
        .Field<&MouseOrbitImproved::xSpeed>("xSpeed")
        .Field<&MouseOrbitImproved::ySpeed>("ySpeed")
        .Field<&MouseOrbitImproved::yMinLimit>("yMinLimit")
        .Field<&MouseOrbitImproved::yMaxLimit>("yMaxLimit")
        .Field<&MouseOrbitImproved::rigidbody>("rigidbody")
        .Field<&MouseOrbitImproved::x>("x")
        .Field<&MouseOrbitImproved::y>("y");
}

}  // namespace ah

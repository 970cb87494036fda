#include "actors/LeftJoystickPlayerController.h"

#include <cmath>
#include <string>

#include "actors/MouseOrbitImproved.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Joystick.h"
#include "platform/physics/RigidBody.h"

namespace ah {

namespace {
constexpr float kYawFollowRate = 5;  // fraction per second toward the camera's yaw
constexpr float kFootstepBasePitch = 0.8f;
// The animator's parameters, named once rather than every step.
const std::string& WalkParam() {
    static const std::string name = "walk";
    return name;
}
const std::string& SpeedParam() {
    static const std::string name = "speed";
    return name;
}
}  // namespace

void LeftJoystickPlayerController::Start() {
    // Reported once; the component stays on and each step stops where it meets the gap.
    if (RigidBody* body = GetComponent<RigidBody>())
        rigidBody = body;
    else
        Log::Error("A RigidBody component is required on this game object.");
    if (!leftJoystick) Log::Error("The left joystick is not attached.");
    if (!rotationTarget) Log::Error("The target rotation game object is not attached.");
}

Vec2 LeftJoystickPlayerController::ShapeStick(Vec2 stick) {
    float a = std::atan2(stick.y, stick.x);
    return Vec2(stick.x * std::fabs(std::cos(a)), stick.y * std::fabs(std::sin(a)));
}

void LeftJoystickPlayerController::FixedUpdate() {
    Vec2 stick = leftJoystick->Direction();
    leftJoystickInput = Vec3(stick.x, stick.y, 0);
    if (glm::dot(leftJoystickInput, leftJoystickInput) < 1e-10f) {
        // At rest: no move, no turn, the footsteps are left as they are. The walk parameters are
        // ours alone, so once they read rest they are not written again until the driver walks.
        if (restShownOn_ != animator.Get() || !restShownOn_) {
            animator->SetBool(WalkParam(), false);
            animator->SetFloat(SpeedParam(), 0);
            restShownOn_ = animator.Get();
        }
        return;
    }
    restShownOn_ = nullptr;
    const float dt = Time::deltaTime();
    Vec2 shaped = ShapeStick(stick);
    Vec3 local(shaped.x, 0, shaped.y);
    leftJoystickInput = Xform().TransformDirection(local) * moveSpeed;

    // Stick up is the driver's forward, stick right its right: the model turns inside the driver.
    if (glm::dot(local, local) > 0) {
        Quat facing = math::LookRotation(local, Vec3(0, 1, 0));
        rotationTarget->SetLocalRotation(
            math::Slerp(rotationTarget->LocalRotation(), facing, dt * rotationSpeed));
    }

    // The camera's yaw is never wrapped, so this follows it numerically, past 360 and on.
    tempRotation = math::Lerp(tempRotation, MouseOrbitImproved::instance->x, dt * kYawFollowRate);
    Xform().SetRotation(math::Euler(0, tempRotation, 0));

    if (animator) animator->SetBool(WalkParam(), true);
    RigidBody& body = *rigidBody;
    body.MovePosition(body.Position() + leftJoystickInput * dt * moveSpeed);

    // The shaped deflection, 0..1 (the length of the movement vector over moveSpeed).
    float m = glm::length(shaped);
    AudioSource& steps = *walkingsound;
    if (!steps.IsPlaying()) steps.Play();
    steps.pitch = m + kFootstepBasePitch;
    animator->SetFloat(SpeedParam(), m);
}

void LeftJoystickPlayerController::Reflect(TypeBuilder<LeftJoystickPlayerController>& t) {
    t.Field<&LeftJoystickPlayerController::leftJoystick>("leftJoystick")
        .Field<&LeftJoystickPlayerController::rotationTarget>("rotationTarget")
        .Field<&LeftJoystickPlayerController::moveSpeed>("moveSpeed")
        .Field<&LeftJoystickPlayerController::rotationSpeed>("rotationSpeed")
        .Field<&LeftJoystickPlayerController::animator>("animator")
        .Field<&LeftJoystickPlayerController::leftJoystickInput>("leftJoystickInput")
        .Field<&LeftJoystickPlayerController::rigidBody>("rigidBody")
        .Field<&LeftJoystickPlayerController::tempRotation>("tempRotation")
        .Field<&LeftJoystickPlayerController::walkingsound>("walkingsound");
}

}  // namespace ah

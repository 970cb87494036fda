// The on-foot driver: turns the on-screen stick into walking (in the driver's frame, turned to
// follow the orbit camera's yaw), the body model's facing, the walk animation and footsteps.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class Joystick;
class Animator;
class AudioSource;
class RigidBody;

class LeftJoystickPlayerController : public Component {
  public:
    Ref<Joystick> leftJoystick;     // the on-screen stick
    Ref<Transform> rotationTarget;  // the visible body model, a child; only its local rotation turns
    float moveSpeed = 6;            // walking scale; applied twice (ground speed moveSpeed^2 per unit)
    int rotationSpeed = 8;          // turn rate factor of the body model
    Ref<Animator> animator;         // bool "walk", float "speed"
    Vec3 leftJoystickInput{0};      // movement vector of the current physics step
    Ref<RigidBody> rigidBody;       // on our own object, looked up before the first frame
    float tempRotation = 0;         // the driver's yaw, smoothed toward the orbit camera's
    Ref<AudioSource> walkingsound;  // footsteps

    void Start() override;
    void FixedUpdate() override;

    /// Stick shaping: each axis scaled by |cos| or |sin| of the stick angle, so a straight push
    /// keeps its length and a diagonal one yields 1/sqrt(2) of it.
    static Vec2 ShapeStick(Vec2 stick);

    static void Reflect(TypeBuilder<LeftJoystickPlayerController>& t);

  private:
    const Animator* restShownOn_ = nullptr;  // the animator last set to rest, while at rest
};

}  // namespace ah

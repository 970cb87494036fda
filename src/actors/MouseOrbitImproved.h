// The on-foot camera: circles its target under the "Horizontal" and "Vertical" axes and publishes
// its yaw, which the driver's body follows. The yaw is never wrapped; the pitch is clamped.
#pragma once

#include <limits>

#include "platform/engine/Core.h"

namespace ah {

class RigidBody;

class MouseOrbitImproved : public Component {
  public:
    Ref<Transform> target;     // what is orbited (the driver)
    float distance = 5.0f;     // orbit radius; also scales the yaw rate
    float xSpeed = 120;        // yaw rate factor
    float ySpeed = 120;        // pitch rate factor
    float yMinLimit = -20;     // lowest pitch, degrees
    float yMaxLimit = 80;      // highest pitch, degrees
    Ref<RigidBody> rigidbody;  // on our own object, if any (its rotation is frozen)
    float x = 0;               // yaw, degrees, from the start pose on; grows without bound
    float y = 0;               // pitch, degrees

    /// The orbit camera that started last.
    static inline Ref<MouseOrbitImproved> instance;

    /// Per frame, not per second: the turn does not scale with the frame rate.
    static constexpr float kAxisStep = 0.02f;

    void Start() override;
    void LateUpdate() override;

    float GetX() const { return x; }
    float GetY() const { return y; }
    /// Bring `angle` once toward [-360, 360], then clamp it to [min, max].
    static float ClampAngle(float angle, float min, float max);
    /// One orbit step from the two axis values: updates x and y, returns the camera's pose.
    void Orbit(float horizontal, float vertical, Vec3 targetPosition, Vec3* position, Quat* rotation);

    static void Reflect(TypeBuilder<MouseOrbitImproved>& t);

  private:
    // The rotation last worked out and the angles it is for: while nobody turns the camera the
    // angles stay and so does the rotation.
    float rotationX_ = std::numeric_limits<float>::quiet_NaN(), rotationY_ = 0;
    Quat rotation_{1, 0, 0, 0};
    // The pose last set and our world version just after: while neither changes, setting it
    // again would change nothing.
    Vec3 setPosition_{std::numeric_limits<float>::quiet_NaN()};
    Quat setRotation_{1, 0, 0, 0};
    uint32_t setVersion_ = 0;
};

}  // namespace ah

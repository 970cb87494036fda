// One wheel of a vehicle, on a child object of the vehicle placed at the wheel's centre with the
// suspension at rest (unloaded). The vehicle controller collects its wheels when it is enabled. `model` is
// the visual wheel that spins and steers with it (optional).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"

namespace ah {

class VehicleWheel : public Component {
  public:
    float radius = 0.35f;               // m
    float suspensionRestLength = 0.3f;  // m below the mount at rest (no load)
    float suspensionTravel = 0.25f;     // m the spring may compress
    bool steer = false;                 // turns with the steering input
    bool power = false;                 // engine torque reaches it
    bool handbrake = false;             // locked by the handbrake
    Ref<Transform> model;               // visual wheel (spun and steered), may be empty

    // Live state, written by the controller every step.
    bool grounded = false;  // touching the ground
    float rpm = 0;          // wheel spin, revolutions per minute
    float slip = 0;         // 0 (grip) .. 1 (sliding)
    float sideSlip = 0;     // m/s the contact patch slides along the axle
    float compression = 0;  // 0 (extended) .. 1 (fully compressed)

    static void Reflect(TypeBuilder<VehicleWheel>& t);
};

}  // namespace ah

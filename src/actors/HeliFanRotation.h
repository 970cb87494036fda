// Spinner for rotors, fans and wheels: turns its object about one local axis every frame. About X
// it also spins up to speed or slows down; the waypoint movers switch it on and off.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class HeliFanRotation : public Component {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Ref<Transform> Body;              // the spinning transform; our own, set before the first frame
    float Speed = 10000;              // degrees per second; changes over time only about X
    float rot = 0;                    // current spin angle, degrees, kept within two turns either way
    bool IsSlowing = false;           // about X: true slows down, false spins up
    Axis HeliAxisToRotate = Axis::X;  // local axis to spin about

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<HeliFanRotation>& t);
};

}  // namespace ah

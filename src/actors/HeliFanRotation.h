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

  private:
    static constexpr uint8_t kExactEvery = 32;  // steps between exact angles at a steady speed
    void Exact(float step, bool steady);
    // The half angle's cosine and sine for `shownRot_`, and those of the last frame's step: at a
    // steady speed and frame rate each frame turns by the same step, one multiplication instead of
    // a sine and a cosine. Worked out afresh every so often and whenever the angle or the step
    // changes another way, so rounding never gathers.
    float shownRot_ = 0, cos_ = 1, sin_ = 0;
    float step_ = 0, stepCos_ = 1, stepSin_ = 0;
    bool haveStep_ = false, haveShown_ = false;
    uint8_t stepsSinceExact_ = 0;
};

}  // namespace ah

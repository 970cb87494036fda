// On-screen joystick: drag inside its rectangle; the input vector is the drag from the centre
// divided by the radius (half the smaller side times handleRange), length at most 1, zero at
// rest. With axis names set it also provides those named axes (Input::GetAxis). While nobody
// drags it, a harness-fed vector (Input::FeedJoystick) stands in for the player's finger, else
// the device stick named by `deviceStick`: "move" (arrows or WASD, the gamepad's left stick) or
// "look" (Q/E, the gamepad's right stick), so keyboard and gamepad players use the same stick.
// The axis names and the device stick are read when the stick is switched on.
#pragma once

#include <string>

#include "platform/engine/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEventHandler.h"

namespace ah {

class RectTransform;

class Joystick : public Component, public PointerEventHandler, public AxisSource {
  public:
    float handleRange = 1;           // radius as a fraction of half the smaller side
    float deadZone = 0;              // shorter drags read as zero (fraction of the radius)
    Ref<RectTransform> handle;       // knob moved with the drag (optional)
    std::string horizontalAxisName;  // e.g. "Horizontal"; "" = provides no axis
    std::string verticalAxisName;    // e.g. "Vertical"
    std::string deviceStick;         // "move", "look" or "" (no device stands in)

    /// The input vector now, length <= 1.
    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool IsDragged() const { return pointerId_ != kNoPointer; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    Component& HandlerComponent() override { return *this; }
    float AxisValue(AxisCode axis) const override;
    bool AxisLive() const override { return IsActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<Joystick>& t);

  private:
    static constexpr int kNoPointer = -1000;
    enum class Device : uint8_t { None, Move, Look };
    void SetFromPoint(Vec2 screenPoint);
    void PlaceHandle();
    void Unregister();
    // The axes it registered and the device stick, read from the names when it is switched on.
    AxisCode horizontal_, vertical_;
    Device device_ = Device::None;
    Vec2 drag_{0};
    int pointerId_ = kNoPointer;
};

}  // namespace ah

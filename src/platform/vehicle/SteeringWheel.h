// On-screen steering wheel: dragged round about its centre, it turns up to maximumSteeringAngle
// each way; released, it returns to the centre at wheelReleasedSpeed. Its input is the angle as
// a fraction of the maximum, -1 (left) .. 1 (right). It keeps a reference to its own image (the
// game may swap the picture, e.g. a ship's wheel).
#pragma once

#include <functional>

#include "platform/engine/Core.h"
#include "platform/ui/PointerEventHandler.h"

namespace ah {

class Image;

class SteeringWheel : public Component, public PointerEventHandler {
  public:
    float maximumSteeringAngle = 200;  // degrees each way at full lock
    float wheelReleasedSpeed = 350;    // degrees per second back to the centre once released
    Ref<Image> image;                  // its own image, looked up on creation

    /// -1 (full left) .. 1 (full right).
    float Input() const;
    /// Current turn in degrees, clockwise positive.
    float Angle() const { return angle_; }
    bool IsHeld() const { return pointerId_ != kNoPointer; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    Component& HandlerComponent() override { return *this; }

    /// The game's addition on creation (after the image lookup); empty: none.
    static inline std::function<void(SteeringWheel&)> onCreated;

    static void Reflect(TypeBuilder<SteeringWheel>& t);

  private:
    static constexpr int kNoPointer = -1000;
    float PointerAngle(Vec2 screenPoint) const;
    void ShowAngle();
    float angle_ = 0;
    float lastPointerAngle_ = 0;
    int pointerId_ = kNoPointer;
};

}  // namespace ah

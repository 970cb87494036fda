/*
 * Turns a pointer's circling about the wheel's centre into a clamped angle. Pressing takes hold,
 * each drag adds the change since the last event, and once let go Update winds the angle back to
 * zero. Whatever changes the angle must call ShowAngle afterwards, or the picture lags behind the
 * input.
 */
#include "platform/vehicle/SteeringWheel.h"

#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ah {

float SteeringWheel::Input() const {
    // 100 degrees of 200 gives 0.5; a maximum of zero gives 0 instead of dividing.
    return maximumSteeringAngle > 0 ? angle_ / maximumSteeringAngle : 0.f;
}

void SteeringWheel::Awake() {
    image.Reset(GetComponent<Image>());
    if (onCreated) onCreated(*this);
}

float SteeringWheel::PointerAngle(Vec2 p) const {
    RectTransform* rt = GetComponent<RectTransform>();
    Vec2 c = rt ? rt->ScreenCenter() : Vec2(0);
    return std::atan2(p.y - c.y, p.x - c.x) * math::kRad2Deg;
}

void SteeringWheel::OnPointerDown(const PointerEventData& e) {
    pointerId_ = e.pointerId;
    // Taking the grab point as reference keeps the wheel from jumping to the finger.
    lastPointerAngle_ = PointerAngle(e.position);
}

void SteeringWheel::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    float a = PointerAngle(e.position);
    // Screen angles turn counter-clockwise; the wheel's angle is clockwise (right) positive.
    angle_ = math::Clamp(angle_ - math::DeltaAngle(lastPointerAngle_, a), -maximumSteeringAngle,
                         maximumSteeringAngle);
    // Moves on even at full lock, so turning back acts at once.
    lastPointerAngle_ = a;
    ShowAngle();
}

void SteeringWheel::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointerId_) pointerId_ = kNoPointer;
}

void SteeringWheel::Update() {
    if (IsHeld() || angle_ == 0) return;
    // At 350 degrees per second, 200 degrees take about 0.57 s.
    angle_ = math::MoveTowards(angle_, 0, wheelReleasedSpeed * Time::deltaTime());
    ShowAngle();
}

// Hidden, it lets go and sits straight, so it never steers from where it was left.
void SteeringWheel::OnDisable() {
    pointerId_ = kNoPointer;
    angle_ = 0;
    ShowAngle();
}

void SteeringWheel::ShowAngle() {
    Xform().SetLocalEulerAngles(Vec3(0, 0, -angle_));
}

void SteeringWheel::Reflect(TypeBuilder<SteeringWheel>& t) {
    t.Field<&SteeringWheel::maximumSteeringAngle>("maximumSteeringAngle")
        .Field<&SteeringWheel::wheelReleasedSpeed>("wheelReleasedSpeed")
        .Field<&SteeringWheel::image>("image")
        .Property<&SteeringWheel::Input>("input")
        .Property<&SteeringWheel::Angle>("angle");
}

}  // namespace ah

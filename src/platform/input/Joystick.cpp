#include "platform/input/Joystick.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace ah {

namespace {

// Radius of the stick's travel in the given space (canvas units or pixels).
float RadiusOf(const Rect& r, float handleRange) {
    return std::min(r.Size().x, r.Size().y) * 0.5f * handleRange;
}

}  // namespace

Vec2 Joystick::Direction() const {
    if (IsDragged()) return drag_;
    // A fed vector stands for a thumb on the movement stick; a look pad (a stick that provides
    // named axes) is fed through those axes instead, so walking does not also turn the camera.
    if (horizontalAxisName.empty() && verticalAxisName.empty())
        if (auto fed = Input::FedJoystick()) return *fed;
    if (!IsActiveAndEnabled()) return Vec2(0);  // a hidden stick reads no keys
    Vec2 d = device_ == Device::Move   ? Input::DeviceMoveStick()
             : device_ == Device::Look ? Input::DeviceLookStick()
                                       : Vec2(0);
    float len = glm::length(d);
    return len > 1 ? d / len : d;
}

void Joystick::SetFromPoint(Vec2 p) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->ScreenRect();
    float radius = RadiusOf(r, handleRange);
    if (radius <= 0) return;
    Vec2 v = (p - r.Center()) / radius;
    float len = glm::length(v);
    if (len > 1) v /= len;
    if (len < deadZone) v = Vec2(0);
    drag_ = v;
    PlaceHandle();
}

void Joystick::PlaceHandle() {
    RectTransform* knob = handle.Get();
    RectTransform* rt = GetComponent<RectTransform>();
    if (!knob || !rt) return;
    knob->anchoredPosition = drag_ * RadiusOf(rt->CanvasRect(), handleRange);
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    pointerId_ = e.pointerId;
    SetFromPoint(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointerId_) SetFromPoint(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = kNoPointer;
    drag_ = Vec2(0);
    PlaceHandle();
}

float Joystick::AxisValue(AxisCode axis) const {
    if (axis == horizontal_) return Direction().x;
    if (axis == vertical_) return Direction().y;
    return 0;
}

void Joystick::OnEnable() {
    device_ = deviceStick == "move" ? Device::Move : deviceStick == "look" ? Device::Look : Device::None;
    horizontal_ = Input::Axis(horizontalAxisName);
    vertical_ = Input::Axis(verticalAxisName);
    Input::RegisterAxis(horizontal_, this, LifeToken());
    Input::RegisterAxis(vertical_, this, LifeToken());
}

void Joystick::Unregister() {
    Input::UnregisterAxis(horizontal_, this);
    Input::UnregisterAxis(vertical_, this);
    horizontal_ = vertical_ = AxisCode();
}

void Joystick::OnDisable() {
    Unregister();
    // A hidden stick lets go: it must not keep walking the driver.
    pointerId_ = kNoPointer;
    drag_ = Vec2(0);
    PlaceHandle();
}

void Joystick::OnDestroy() {
    Unregister();
}

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
    t.Field<&Joystick::handleRange>("handleRange")
        .Field<&Joystick::deadZone>("deadZone")
        .Field<&Joystick::handle>("handle")
        .Field<&Joystick::horizontalAxisName>("horizontalAxisName")
        .Field<&Joystick::verticalAxisName>("verticalAxisName")
        .Field<&Joystick::deviceStick>("deviceStick")
        .Property<&Joystick::Direction>("Direction")
        .Property<&Joystick::Horizontal>("Horizontal")
        .Property<&Joystick::Vertical>("Vertical");
}

}  // namespace ah

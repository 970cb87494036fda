#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace ah {

float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = math::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::Value() const {
    return Clamped(value_);
}

void Slider::SetValue(float v) {
    if (std::isnan(v)) return;  // a NaN would stick to the bar for good
    // While the scene loads the range may be set after the value: keep it raw until then.
    if (!Object().GetScene().IsLive()) {
        value_ = v;
        return;
    }
    float old = Value();
    value_ = Clamped(v);
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    if (!std::isnan(v)) value_ = Object().GetScene().IsLive() ? Clamped(v) : v;
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    return math::Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::SetFromPointer(Vec2 p) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->ScreenRect();
    if (r.Size().x <= 0) return;
    SetNormalizedValue((p.x - r.min.x) / r.Size().x);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (interactable) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (interactable) SetFromPointer(e.position);
}

// Bar and knob follow the value once per frame, however it was set.
void Slider::LateUpdate() {
    float f = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) fill->anchorMax.x = f;
    if (RectTransform* knob = handleRect.Get()) knob->anchorMin.x = knob->anchorMax.x = f;
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field<&Slider::minValue>("minValue")
        .Field<&Slider::maxValue>("maxValue")
        .Field<&Slider::wholeNumbers>("wholeNumbers")
        .Property<&Slider::Value, &Slider::SetValue>("value")
        .Field<&Slider::onValueChanged>("onValueChanged")
        .Field<&Slider::fillRect>("fillRect")
        .Field<&Slider::handleRect>("handleRect");
}

}  // namespace ah

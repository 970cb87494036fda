// A horizontal bar with a value in [minValue, maxValue] (fractional unless wholeNumbers). The
// value always reads clamped into the range, also after the range changes. A change of value
// calls onValueChanged with the new value. Dragging on it sets the value from the pointer.
#pragma once

#include "platform/ui/Selectable.h"

namespace ah {

class RectTransform;

class Slider : public Selectable {
  public:
    float minValue = 0;             // lower end
    float maxValue = 1;             // upper end
    bool wholeNumbers = false;      // round the value to integers
    CallList onValueChanged;        // called with the new float
    Ref<RectTransform> fillRect;    // bar fill: its anchorMax.x follows the normalised value (optional)
    Ref<RectTransform> handleRect;  // knob: its anchors follow the normalised value (optional)

    /// The value, clamped into [minValue, maxValue] (and rounded with wholeNumbers).
    float Value() const;
    /// Set the value (clamped); a change calls onValueChanged (not while the scene is loading).
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// Value as a fraction of the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float f) { SetValue(minValue + (maxValue - minValue) * math::Clamp01(f)); }

    void OnPointerDown(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<Slider>& t);

  private:
    float Clamped(float v) const;
    void SetFromPointer(Vec2 screenPoint);
    float value_ = 0;
};

}  // namespace ah

/*
 * Flips a stored on/off value and mirrors it into the enabled state of an optional graphic; the
 * notifying and the silent setter share that refresh.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace ah {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the listeners run, so one that sets the same value again stops at the check
    // above.
    isOn_ = on;
    ShowGraphic();
    // While the scene loads, the listeners' components have not woken yet.
    if (Object().GetScene().IsLive()) onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    ShowGraphic();
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Property<&Toggle::IsOn, &Toggle::SetIsOn>("isOn")
        .Field<&Toggle::onValueChanged>("onValueChanged")
        .Field<&Toggle::graphic>("graphic");
}

}  // namespace ah

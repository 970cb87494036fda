#include "platform/ui/Button.h"

namespace ah {

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable) return;
    ++pressCount_;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData&) {
    if (pressCount_ == 0) return;  // the press began while it was not interactable
    --pressCount_;
    if (interactable) onPointerUp.Invoke();
}

void Button::OnPointerEnter(const PointerEventData&) {
    if (interactable) onPointerEnter.Invoke();
}

void Button::OnPointerExit(const PointerEventData&) {
    if (interactable) onPointerExit.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable) onClick.Invoke();
}

// A hidden button is no longer held (a pedal must not stick down).
void Button::OnDisable() {
    pressCount_ = 0;
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field<&Button::onClick>("onClick")
        .Field<&Button::onPointerDown>("onPointerDown")
        .Field<&Button::onPointerUp>("onPointerUp")
        .Field<&Button::onPointerEnter>("onPointerEnter")
        .Field<&Button::onPointerExit>("onPointerExit")
        .Property<&Button::IsPressed>("pressed");
}

}  // namespace ah

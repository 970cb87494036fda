// A tappable button: click bindings, plus pointer down/up/enter/exit bindings (horn, pedals).
// A tap is down, up and then click when the pointer is released over the button.
#pragma once

#include "platform/ui/Selectable.h"

namespace ah {

class Button : public Selectable {
  public:
    CallList onClick;         // a completed tap
    CallList onPointerDown;   // finger or mouse pressed on it
    CallList onPointerUp;     // that press released (wherever it ends)
    CallList onPointerEnter;  // a pointer came over it (a touch: when it lands)
    CallList onPointerExit;   // a pointer left it (a touch: when it lifts)

    /// Held down by a pointer right now (pedal buttons read this every frame).
    bool IsPressed() const { return pressCount_ > 0; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Button>& t);

  private:
    int pressCount_ = 0;  // pointers holding it (several fingers may)
};

}  // namespace ah

// Base of the widgets a player operates (Button, Toggle, Slider): the interactable switch.
// A widget that is not interactable still blocks taps but does nothing with them.
#pragma once

#include "platform/engine/Core.h"
#include "platform/ui/PointerEventHandler.h"

namespace ah {

class Selectable : public Component, public PointerEventHandler {
  public:
    bool interactable = true;  // false: taps are swallowed, no bindings run

    /// Active in the hierarchy, enabled and interactable: a player's tap would operate it.
    bool IsOperable() const { return interactable && IsActiveAndEnabled(); }
    Component& HandlerComponent() override { return *this; }

    static void Reflect(TypeBuilder<Selectable>& t);
};

}  // namespace ah

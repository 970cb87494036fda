// An on/off switch. A tap flips it; every change of isOn calls onValueChanged with the new value.
#pragma once

#include "platform/ui/Selectable.h"

namespace ah {

class Graphic;

class Toggle : public Selectable {
  public:
    CallList onValueChanged;  // called with the new bool
    Ref<Graphic> graphic;     // check mark: enabled while on (optional)

    bool IsOn() const { return isOn_; }
    /// Set the value; a change calls onValueChanged (not while the scene is still loading).
    void SetIsOn(bool on);
    /// Set the value without calling anyone (scene set-up).
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;

    static void Reflect(TypeBuilder<Toggle>& t);

  private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace ah

// The main menu's intro stop: when the intro car reaches this volume its wheels stop spinning,
// the car goes away and the main menu panel is shown.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class WheelTireStopRot : public Component {
  public:
    Ref<SceneObject> wheel1;  // each carries a RotatingAroundXAxis spinner
    Ref<SceneObject> wheel2;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<WheelTireStopRot>& t);

  private:
    void SpinWheels(bool spin);
};

}  // namespace ah

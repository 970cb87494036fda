// Wheel spinner: turns its object about its own X axis at a constant rate (the menu intro car's
// wheels; the intro stop switches it off).
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class RotatingAroundXAxis : public Component {
  public:
    float speed = 0;  // degrees per second, set on the scene

    void Update() override;

    static void Reflect(TypeBuilder<RotatingAroundXAxis>& t);
};

}  // namespace ah

// Sets the vehicle's chassis lean values each time the vehicle becomes active (overwriting any
// change made in between).
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class JointLeanSetter : public Component {
  public:
    float VerticalLean = 0;    // front/back lean factor, set on the scene
    float HorizontalLean = 0;  // sideways lean factor, set on the scene

    void OnEnable() override;

    static void Reflect(TypeBuilder<JointLeanSetter>& t);
};

}  // namespace ah

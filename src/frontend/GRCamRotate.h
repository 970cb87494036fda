// Turns the garage camera rig steadily about its own vertical axis.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class GRCamRotate : public Component {
  public:
    static constexpr float kDegreesPerFrame = 0.3f;  // per frame, not per second: follows the frame rate

    void Update() override;

    static void Reflect(TypeBuilder<GRCamRotate>&) {}
};

}  // namespace ah

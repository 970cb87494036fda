// Scrolls the water's main texture sideways, one unit every 3 seconds of scaled time; the
// vertical offset stays as the scene sets it.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class MeshRenderer;

class WaterAnim : public Component {
  public:
    Ref<MeshRenderer> thisRenderer;  // set on the scene
    Vec2 increment{0};               // x grows from 0; y set on the scene

    void Update() override;

    static void Reflect(TypeBuilder<WaterAnim>& t);
};

}  // namespace ah

// A view into the scene. Headless it is data (the harness and the game read and set the clip
// planes); the app's renderer draws with the enabled cameras, lowest depth first.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace ah {

class Camera : public Component {
  public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000;   // metres
    float depth = 0;             // draw order: lower first, higher on top
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace ah

// A view into the scene. Headless it is data (the harness and the game read and set the clip
// planes); the app's renderer draws with the enabled cameras, lowest depth first. The camera
// drawn last (the highest depth) is the one the player looks through: sound is heard from it.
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

    /// The enabled camera of an active object with the highest depth (the first of equals);
    /// nullptr when there is none.
    static Camera* Main();

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<Camera>& t);
};

}  // namespace ah

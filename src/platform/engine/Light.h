// A light source for the app's renderer; headless it is data.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace ah {

class Light : public Component {
  public:
    enum class Type { Directional = 0, Point = 1, Spot = 2 };  // written as the number in scenes

    Type type = Type::Directional;  // "lightType" in scenes
    Color color;                    // white
    float intensity = 1;            // multiplies the colour
    float range = 10;               // metres, point and spot lights
    float spotAngle = 30;           // degrees, spot lights

    static void Reflect(TypeBuilder<Light>& t);
};

}  // namespace ah

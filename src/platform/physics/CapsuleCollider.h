// A capsule collider: a cylinder with round caps along the local X, Y or Z axis.
#pragma once

#include "platform/physics/Collider.h"

namespace ah {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;  // local units
    float height = 2;     // full height including both caps; never less than 2 * radius
    int direction = 1;    // axis: 0 X, 1 Y, 2 Z

    ShapeDesc Shape() const override;
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace ah

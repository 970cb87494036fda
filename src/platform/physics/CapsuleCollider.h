// A capsule collider: a cylinder with round caps along the local X, Y or Z axis.
#pragma once

#include "platform/physics/Collider.h"

namespace ah {

class CapsuleCollider : public Collider {
  public:
    /// Local units.
    float Radius() const { return radius_; }
    void SetRadius(float radius) { Set(radius_, radius); }
    /// Full height including both caps; never less than 2 * radius.
    float Height() const { return height_; }
    void SetHeight(float height) { Set(height_, height); }
    /// Axis: 0 X, 1 Y, 2 Z.
    int Direction() const { return direction_; }
    void SetDirection(int direction) { Set(direction_, direction); }

    ShapeDesc Shape() const override;
    static void Reflect(TypeBuilder<CapsuleCollider>& t);

  private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace ah

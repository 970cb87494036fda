// A sphere collider around `center`; the largest axis of the object's scale scales the radius.
#pragma once

#include "platform/physics/Collider.h"

namespace ah {

class SphereCollider : public Collider {
  public:
    /// Local units.
    float Radius() const { return radius_; }
    void SetRadius(float radius) { Set(radius_, radius); }

    ShapeDesc Shape() const override;
    static void Reflect(TypeBuilder<SphereCollider>& t);

  private:
    float radius_ = 0.5f;
};

}  // namespace ah

// A sphere collider around `center`; the largest axis of the object's scale scales the radius.
#pragma once

#include "platform/physics/Collider.h"

namespace ah {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  // local units

    ShapeDesc Shape() const override;
    static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace ah

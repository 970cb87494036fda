// A box collider: `size` full extents around `center`, scaled by the object's scale.
#pragma once

#include "platform/physics/Collider.h"

namespace ah {

class BoxCollider : public Collider {
  public:
    Vec3 size{1};  // full extents, local units

    ShapeDesc Shape() const override;
    static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace ah

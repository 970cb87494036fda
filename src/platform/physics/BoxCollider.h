// A box collider: `size` full extents around `center`, scaled by the object's scale.
#pragma once

#include "platform/physics/Collider.h"

namespace ah {

class BoxCollider : public Collider {
  public:
    /// Full extents, local units.
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size) { Set(size_, size); }

    ShapeDesc Shape() const override;
    static void Reflect(TypeBuilder<BoxCollider>& t);

  private:
    Vec3 size_{1};
};

}  // namespace ah

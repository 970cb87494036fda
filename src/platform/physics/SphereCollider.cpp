/*
 * Describes a sphere to the physics code as a ShapeDesc holding the kind and the unscaled radius.
 */
#include "platform/physics/SphereCollider.h"

namespace ah {

ShapeDesc SphereCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius_;
    return d;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Field<&SphereCollider::radius_>("radius");
}

}  // namespace ah

#include "platform/physics/SphereCollider.h"

namespace ah {

ShapeDesc SphereCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius;
    return d;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Field<&SphereCollider::radius>("radius");
}

}  // namespace ah

#include "platform/physics/CapsuleCollider.h"

namespace ah {

ShapeDesc CapsuleCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
    return d;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field<&CapsuleCollider::radius>("radius")
        .Field<&CapsuleCollider::height>("height")
        .Field<&CapsuleCollider::direction>("direction");
}

}  // namespace ah

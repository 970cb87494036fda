/*
 * Describes the capsule by radius, full height and axis; the defaults stand along Y, 2 high, with
 * a straight part 1 long between the caps.
 */
#include "platform/physics/CapsuleCollider.h"

namespace ah {

ShapeDesc CapsuleCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius_;
    d.height = height_;
    d.direction = direction_;
    return d;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field<&CapsuleCollider::radius_>("radius")
        .Field<&CapsuleCollider::height_>("height")
        .Field<&CapsuleCollider::direction_>("direction");
}

}  // namespace ah

/*
 * Fills in only the box's own fields; the rest keep defaults and cannot cause a rebuild.
 */
#include "platform/physics/BoxCollider.h"

namespace ah {

ShapeDesc BoxCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size_;
    return d;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Field<&BoxCollider::size_>("size");
}

}  // namespace ah

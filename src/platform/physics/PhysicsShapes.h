// Private: turns a collider's ShapeDesc into a Bullet shape (PhysicsShapes.cpp).
#pragma once

#include "platform/physics/BulletWorld.h"

namespace ah {

/// Build the shape of `cs` from its desc at `scale`; false (and no shape) when the desc cannot
/// make one (an empty mesh, say).
bool BuildShape(ColliderState& cs, const ShapeDesc& desc, Vec3 scale);

}  // namespace ah

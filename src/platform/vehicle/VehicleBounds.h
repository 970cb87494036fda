// The room a vehicle takes up, in its own frame: the box around what it collides with and what it
// shows, a transporter's carried cars included. The driving camera stands back by it, so a long or
// loaded vehicle is framed whole.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace ah {

class RigidBody;
class Transform;

struct VehicleBox {
    Vec3 min{0};  // vehicle frame, unscaled by the vehicle's own scale
    Vec3 max{0};
    bool empty = true;  // nothing measured: min and max are meaningless

    void Add(Vec3 p);
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

/// Measure `vehicle` and everything active below it: non-trigger colliders by their shapes, mesh
/// renderers by their meshes' bounds. Inactive objects and disabled components count for nothing.
/// With `bodies`, it is refilled with the enabled rigid bodies found on the way (the vehicle's own
/// and any it carries); its capacity is reused, so a steady measure allocates nothing.
VehicleBox MeasureVehicle(const Transform& vehicle, std::vector<const RigidBody*>* bodies = nullptr);

}  // namespace ah

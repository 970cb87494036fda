// The drivable network of a level's world: points on road centre lines, yard aisles and quays,
// and the links between them that a vehicle can drive straight along. The world generator writes
// it; the autopilot plans its routes on it. The game itself never reads it.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class RoadGraph : public Component {
  public:
    Array<Vec3> Nodes;  // world positions (y on the ground)
    Array<int> Links;   // pairs of node indices, each pair one two-way link

    /// Whether every link names two nodes that exist (a pair left half is a fault too).
    bool IsValid() const;

    static void Reflect(TypeBuilder<RoadGraph>& t);
};

}  // namespace ah

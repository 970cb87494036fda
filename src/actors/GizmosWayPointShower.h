// Debug overlay of a waypoint path: lines between consecutive waypoints (the loop is not closed)
// and a marker per waypoint. Headless it only yields the shapes; the windowed game draws them
// under its developer overlay toggle.
#pragma once

#include <vector>

#include "platform/engine/Core.h"

namespace ah {

/// One overlay shape in world space.
struct GizmoShape {
    enum class Kind { Line, Sphere, Cube };
    Kind kind = Kind::Line;
    Vec3 from{0};    // line start, or the sphere's / cube's centre
    Vec3 to{0};      // line end (lines only)
    float size = 1;  // sphere radius or cube edge
    Color color;     // lines keep the overlay's current colour (white)
};

class GizmosWayPointShower : public Component {
  public:
    Color GizmosColor;  // colour of the cubes of the inner waypoints, set on the scene

    /// The shapes for the children of this object: cyan sphere first, green sphere last.
    std::vector<GizmoShape> DrawGizmos() const;

    /// Developer toggle of the windowed game's overlay; off in play.
    static inline bool showGizmos = false;

    static void Reflect(TypeBuilder<GizmosWayPointShower>& t);
};

}  // namespace ah

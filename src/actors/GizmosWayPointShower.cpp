/*
 * Turns the children of the component's object, in child order, into a flat list of shapes, lines
 * first and markers after them; nothing is drawn here.
 */
#include "actors/GizmosWayPointShower.h"

namespace ah {

namespace {
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
}  // namespace

std::vector<GizmoShape> GizmosWayPointShower::DrawGizmos() const {
    std::vector<GizmoShape> shapes;
    const Transform& path = Xform();
    int n = path.ChildCount();
    // Four children give lines for k = 0, 1 and 2; with one child or none the condition fails at
    // once.
    for (int k = 0; k + 1 < n; ++k)
        shapes.push_back({GizmoShape::Kind::Line, path.GetChild(k).Position(),
                          path.GetChild(k + 1).Position(), 1, Color{}});
    for (int k = 0; k < n; ++k) {
        Vec3 at = path.GetChild(k).Position();
        // Tested before the last index, so a lone child becomes the cyan sphere and there is no
        // green one.
        if (k == 0)
            shapes.push_back({GizmoShape::Kind::Sphere, at, at, 1, kCyan});
        else if (k == n - 1)
            shapes.push_back({GizmoShape::Kind::Sphere, at, at, 1, kGreen});
        else
            shapes.push_back({GizmoShape::Kind::Cube, at, at, 1, GizmosColor});
    }
    return shapes;
}

void GizmosWayPointShower::Reflect(TypeBuilder<GizmosWayPointShower>& t) {
    t.Field<&GizmosWayPointShower::GizmosColor>("GizmosColor");
}

}  // namespace ah

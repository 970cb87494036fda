/*
 * Start places the follower on its start waypoint; after that each update checks the stopping
 * zone, moves `pointer` on when the waypoint is near enough, turns part of the way toward it and
 * drives along the follower's own forward axis.
 */
#include "actors/WayPointHandler.h"

#include "actors/StoppingPointHandler.h"

namespace ah {

void WayPointHandler::Start() {
    Transform& start = WayPoints->GetChild(pointer);
    Xform().SetPositionAndRotation(start.Position(), start.Rotation());
}

void WayPointHandler::StopFollowPlayer() {
    // The zone that started last holds every follower of the scene. Without any zone, traffic
    // simply keeps driving.
    if (StoppingPointHandler* zone = StoppingPointHandler::instance.Get(); zone && zone->entered) return;
    Transform& path = *WayPoints;
    if (path.ChildCount() == 0) return;  // nothing to follow

    float dt = Time::deltaTime();
    Transform& self = Xform();
    const Transform* waypoint = &path.GetChild(pointer);
    const Vec3 position = self.Position();
    WPdistance = math::Distance(waypoint->Position(), position);
    // One waypoint at most is passed per frame. With 4 children, `pointer` goes from 3 to 4 and
    // wraps to 0, closing the loop; `WPdistance` keeps the distance to the waypoint just reached.
    if (WPdistance <= kReachDistance) {
        pointer += 1;
        if (pointer == path.ChildCount()) pointer = 0;
        waypoint = &path.GetChild(pointer);
    }
    TargetPoint = waypoint->Position() - position;
    TargetRotation = math::LookRotation(TargetPoint, Vec3(0, 1, 0));
    self.SetRotation(math::Slerp(self.Rotation(), TargetRotation, dt * RotationSpeed));
    // Forward is read after the new rotation is set, so the step follows the actual heading and
    // not `TargetPoint`. At speed 10, a 0.02 s frame moves 0.2 units.
    self.SetPosition(self.Position() + self.Forward() * dt * MoveSpeed);
}

void WayPointHandler::Reflect(TypeBuilder<WayPointHandler>& t) {
    t.Field<&WayPointHandler::WPdistance>("WPdistance")
        .Field<&WayPointHandler::WayPoints>("WayPoints")
        .Field<&WayPointHandler::MoveSpeed>("MoveSpeed")
        .Field<&WayPointHandler::RotationSpeed>("RotationSpeed")
        .Field<&WayPointHandler::TargetPoint>("TargetPoint")
        .Field<&WayPointHandler::pointer>("pointer")
        .Field<&WayPointHandler::TargetRotation>("TargetRotation")
        .Method<&WayPointHandler::StopFollowPlayer>("StopFollowPlayer");
}

}  // namespace ah

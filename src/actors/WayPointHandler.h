// Waypoint follower for traffic: drives forward at a constant speed around the closed loop of its
// path's children, turning smoothly toward the current waypoint, so it drives arcs.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class WayPointHandler : public Component {
  public:
    float WPdistance = 0;             // distance to the current waypoint in the last frame
    Ref<Transform> WayPoints;         // the path: its children, in order, are the waypoints
    float MoveSpeed = 0;              // forward speed, units per second
    float RotationSpeed = 1;          // turn rate factor
    Vec3 TargetPoint{0};              // offset from the follower to the current waypoint
    int pointer = 0;                  // current waypoint index; the start waypoint when set on the scene
    Quat TargetRotation{1, 0, 0, 0};  // rotation looking at the current waypoint

    static constexpr float kReachDistance = 5;  // a waypoint counts as reached this close

    void Start() override;
    void Update() override { StopFollowPlayer(); }
    /// One frame of following (skipped while the stopping zone holds the traffic).
    void StopFollowPlayer();

    static void Reflect(TypeBuilder<WayPointHandler>& t);
};

}  // namespace ah

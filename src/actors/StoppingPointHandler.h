// Stopping zone: halts its waypoint follower (and its wheel spinners) while the player's vehicle
// stays in the zone, and lets it go 1.8 s after the player has left.
#pragma once

#include "actors/HeliFanRotation.h"
#include "actors/WayPointHandler.h"
#include "platform/engine/Core.h"

namespace ah {

class StoppingPointHandler : public Component {
  public:
    Ref<WayPointHandler> wph;              // the follower this zone halts
    bool entered = false;                  // the player's vehicle is in the zone
    Array<Ref<HeliFanRotation>> wheelRot;  // the follower's wheel spinners

    /// The zone that started last; it gates every follower of the scene through `entered`.
    static inline Ref<StoppingPointHandler> instance;

    static constexpr float kReleaseDelay = 1.8f;  // seconds of scaled time after the player left

    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Enable (true) or disable (false) every wheel spinner, in array order.
    void WheelRotationEnableDisable(bool wheelState);
    /// Wait out the release delay, then let the follower and its wheels go again.
    Sequence MovingSpeed();

    static void Reflect(TypeBuilder<StoppingPointHandler>& t);
};

}  // namespace ah

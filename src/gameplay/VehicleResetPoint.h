// The reset point of one vehicle: a pose recorded when the vehicle is enabled and refreshed after
// every 5 s spent moving as the player's vehicle; the reset button puts the vehicle back there.
// Added to every vehicle by the game's kit additions (KitAdditions.h) on first use. A vehicle that
// falls below the world (off its edge) is put back at once: at the reset point when there is
// ground under it, else where the vehicle was when it was enabled (its stage's spot).
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class VehicleController;

class VehicleResetPoint : public Component {
  public:
    static constexpr float kRefreshAfter = 5;  // seconds of moving time between two refreshes
    static constexpr float kBelowWorld = -25;  // m: lower than any road, deck or sea bed

    Vec3 PreviousPositionOfCar{0};           // position of the reset point
    Quat PreviousRotationOfCar{1, 0, 0, 0};  // rotation of the reset point
    float delay = 0;                         // moving time accumulated toward the next refresh
    bool isDelayInc = false;                 // whether `delay` may accumulate this frame

    static void Reflect(TypeBuilder<VehicleResetPoint>& t);

    /// Record the vehicle's pose as the reset point.
    void Record();
    /// On enabling: the reset point, and the pose a fall falls back to.
    void RecordStart();
    /// The per-frame step after the kit's flip check; `slowPlayer`: slow, not kinematic, "Player".
    void Step(bool slowPlayer);
    /// Rotation first, then position; velocities are left as they are.
    void ResetCarNow();

    /// The reset point of `vehicle`, added on first use.
    static VehicleResetPoint& Of(VehicleController& vehicle);

  private:
    void CatchFall();
    Vec3 startPosition_{0};
    Quat startRotation_{1, 0, 0, 0};
    bool hasStart_ = false;
};

}  // namespace ah

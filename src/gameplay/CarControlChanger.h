// The control switcher: hands the car of the current stage of a loading or unloading level to the
// player (placed at its spot, followed by the driving camera, steered by the on-screen controls).
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class CarControlChanger : public Component {
  public:
    /// Starts before the level controller, which calls it from its own start.
    static constexpr int kStartPriority = -100;

    Array<Ref<SceneObject>> Cars;     // first set of drivable cars, car k at index k - 1
    Array<Ref<SceneObject>> CarsNew;  // second set, same numbering
    int levelNo = 0;                  // read from the store at each hand-over

    /// The switcher of the running level (reads as missing once its scene is gone).
    static inline Ref<CarControlChanger> instance;

    static void Reflect(TypeBuilder<CarControlChanger>& t);

    void Start() override;

    /// Show car `index` (1-based) of the level's set at `NewPosition` and make it the player's vehicle.
    void ChangeCarControlTo(int index, Transform& NewPosition);
};

}  // namespace ah

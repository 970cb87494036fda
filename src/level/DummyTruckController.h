// The dummy transporter (the non-driving truck at the loading place or the destination): shows the
// carried cars from the current car on, opens its park points and picks its plane, as the stage
// update asks.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class DummyTruckController : public Component {
  public:
    Array<Ref<SceneObject>> DummyCars;      // first set of carried car models
    Array<Ref<SceneObject>> DummyCarsNew;   // second set
    Array<Ref<SceneObject>> ParkPoints;     // first set of park points; entry k - 1 serves car k
    Array<Ref<SceneObject>> ParkPointsNew;  // second set
    Array<Ref<SceneObject>> Planes;         // exactly one is active after SetPlane
    int levelNo = 0;                        // the level being played, read when enabled

    void OnEnable() override;

    /// Show the cars of the level's set from `index` (0-based) to the end; hide the others.
    void SetDummyCar(int index);
    /// Open park point `index` (1-based) of the level's set; the others stay as they are.
    void SetParkingPoint(int index);
    /// Activate plane `index` (1-based) and deactivate all the others.
    void SetPlane(int index);

    /// Levels that carry the second car set, and those that use the second park point set.
    static bool UsesNewCars(int level);
    static bool UsesNewParkPoints(int level);

    static void Reflect(TypeBuilder<DummyTruckController>& t);
};

}  // namespace ah

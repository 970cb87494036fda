// The point a loading level's arrow aims at, moved to where the current car has to go next: the
// foot of the ramp the stage opened while the car is still short of it, then the deck slot to
// fill, so the arrow leads up the ramp instead of back down to its foot.
#pragma once

#include <limits>

#include "platform/engine/Core.h"

namespace ah {

class DummyTruckController;

class LoadingGuide : public Component {
  public:
    Ref<DummyTruckController> truck;  // the transporter whose open park point and ramp it reads
    Array<Ref<Transform>> rampFeet;   // the foot of each of the truck's planes, in the same order
    float laneHalfWidth = 2.5f;       // m either side of the ramp's centre line that count as lined up
    float approach = 4;               // m short of the foot from which a lined-up car is on its way up
    float slotReach = 3;              // m past the slot's centre that still count as on the deck

    /// Runs before the pointer, which stands later in the scene, aims at it in the same frame.
    void Update() override;

    static void Reflect(TypeBuilder<LoadingGuide>& t);

  private:
    SceneObject* OpenParkPoint() const;
    const Transform* ActiveFoot() const;

    // Which slot and foot are open changes only when an object turns on or off or the scene's
    // objects change, so the searches run again only then.
    uint64_t seenActivity_ = ~uint64_t{0}, seenStructure_ = ~uint64_t{0};
    SceneObject* slot_ = nullptr;
    const Transform* foot_ = nullptr;
    // The point last set and our world version just after it.
    Vec3 setTarget_{std::numeric_limits<float>::quiet_NaN()};
    uint32_t setVersion_ = 0;
};

}  // namespace ah

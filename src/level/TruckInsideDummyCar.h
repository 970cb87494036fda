// On a drivable truck: shows the group of carried cars the level calls for each time the truck is
// enabled, and collects the cash bags it drives through.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class TruckInsideDummyCar : public Component {
  public:
    int levelNo = 0;                         // the level being played, read when enabled
    int score = 0;                           // cash collected by this truck in this level run
    Array<Ref<SceneObject>> DummyCarParent;  // groups of carried cars; entries 0 and 1 are used

    void Start() override;
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;

    /// Levels whose truck carries the second group.
    static bool UsesSecondGroup(int level);

    static void Reflect(TypeBuilder<TruckInsideDummyCar>& t);
};

}  // namespace ah

// Water hazard: a trigger volume on the water; the player's vehicle entering it fails the level,
// except the drivable ship. On the ship level the water is solid instead.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class WaterCollision : public Component {
  public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<WaterCollision>& t);
};

}  // namespace ah

// On the player's vehicle: opens and closes the harbour gate and the ship's doors as the vehicle
// passes their volumes, and collects the cash bags it drives into.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class TriggerEnterScript : public Component {
  public:
    int score = 0;  // cash collected by this vehicle in this level run

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<TriggerEnterScript>& t);
};

}  // namespace ah

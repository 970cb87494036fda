// On the dummy transporter's body: it settles under physics until its trigger meets the landing
// marker, then it is frozen in place (kinematic, exact mesh collision) and the marker goes away.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class DummyTruckLanding : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<DummyTruckLanding>& t);
};

}  // namespace ah

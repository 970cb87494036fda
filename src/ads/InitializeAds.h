// Starts the advertising service when its scene object is created (later starts are ignored by
// the service).
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class InitializeAds : public Component {
  public:
    void Awake() override;

    static void Reflect(TypeBuilder<InitializeAds>&) {}
};

}  // namespace ah

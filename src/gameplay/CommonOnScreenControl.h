// Marks the scene object of the on-screen controls shared by every vehicle; nothing looks it up.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class CommonOnScreenControl : public Component {
  public:
    static void Reflect(TypeBuilder<CommonOnScreenControl>&) {}
};

}  // namespace ah

// The physics engine module (frame-loop hooks of this subsystem).
#include "platform/Platform.h"

namespace ah {

std::unique_ptr<EngineModule> CreatePhysicsModule() { return nullptr; }

}  // namespace ah

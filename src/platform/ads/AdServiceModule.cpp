// The ads engine module (frame-loop hooks of this subsystem).
#include "platform/Platform.h"

namespace ah {

std::unique_ptr<EngineModule> CreateAdServiceModule() { return nullptr; }

}  // namespace ah

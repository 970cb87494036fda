// The input engine module (frame-loop hooks of this subsystem).
#include "platform/Platform.h"

namespace ah {

std::unique_ptr<EngineModule> CreateInputModule() { return nullptr; }

}  // namespace ah

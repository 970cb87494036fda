// The audio engine module (frame-loop hooks of this subsystem).
#include "platform/Platform.h"

namespace ah {

std::unique_ptr<EngineModule> CreateAudioModule() { return nullptr; }

}  // namespace ah

// Registers the engine's own component types with the reflection registry.
#include "AllTypes.h"

namespace ah {

void RegisterEngineTypes() {}

}  // namespace ah

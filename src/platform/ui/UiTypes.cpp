// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"

namespace ah {

void RegisterUiTypes() {}

}  // namespace ah

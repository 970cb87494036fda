// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "platform/engine/Reflection.h"
#include "platform/input/Joystick.h"

namespace ah {

void RegisterInputTypes() {
    Registry::Get().Add<Joystick>("Joystick");
}

}  // namespace ah

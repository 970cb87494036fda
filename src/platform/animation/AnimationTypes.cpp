// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Reflection.h"

namespace ah {

void RegisterAnimationTypes() {
    Registry::Get().Add<Animator>("Animator");
}

}  // namespace ah

// Registers the component types of this folder with the reflection registry.
#include "AllTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Reflection.h"

namespace ah {

void RegisterAudioTypes() {
    Registry::Get().Add<AudioSource>("AudioSource");
}

}  // namespace ah

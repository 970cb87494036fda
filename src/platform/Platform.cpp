#include "platform/Platform.h"

#include "platform/engine/PlatformModules.h"

namespace ah {

Platform::Platform(Engine& engine) : engine_(engine) {
    // Input first (events before the fixed steps), then physics, audio, ads.
    for (auto make : {&CreateInputModule, &CreatePhysicsModule, &CreateAudioModule, &CreateAdServiceModule}) {
        if (auto m = make()) {
            engine_.AddModule(m.get());
            modules_.push_back(std::move(m));
        }
    }
}

Platform::~Platform() {
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) engine_.RemoveModule(it->get());
}

}  // namespace ah

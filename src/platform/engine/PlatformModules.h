// The engine modules the platform folders provide (physics, input, audio, the ad service). Each
// folder defines its factory; Platform (platform/Platform.h) installs them into an engine. Declared
// here, beside the module interface, so a folder never includes the platform above it.
#pragma once

#include <memory>

#include "platform/engine/Engine.h"

namespace ah {

std::unique_ptr<EngineModule> CreatePhysicsModule();  // nullptr when the folder needs none
std::unique_ptr<EngineModule> CreateInputModule();
std::unique_ptr<EngineModule> CreateAudioModule();
std::unique_ptr<EngineModule> CreateAdServiceModule();

}  // namespace ah

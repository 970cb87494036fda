// The platform services a game process runs with: the engine modules of physics, input, audio
// and advertising, installed on an Engine and removed again in reverse order.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"

namespace ah {

class Platform {
  public:
    explicit Platform(Engine& engine);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

  private:
    Engine& engine_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
};

// Each folder provides its module (nullptr when it needs none).
std::unique_ptr<EngineModule> CreatePhysicsModule();
std::unique_ptr<EngineModule> CreateInputModule();
std::unique_ptr<EngineModule> CreateAudioModule();
std::unique_ptr<EngineModule> CreateAdServiceModule();

}  // namespace ah

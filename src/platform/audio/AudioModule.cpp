// The audio engine module: advances every sounding source by real time at each frame's start.
#include "platform/Platform.h"
#include "platform/audio/AudioSource.h"

namespace ah {

namespace {

class AudioModule : public EngineModule {
  public:
    void BeginFrame(float unscaledDt) override { AudioSource::AdvanceAll(unscaledDt); }
};

}  // namespace

std::unique_ptr<EngineModule> CreateAudioModule() {
    return std::make_unique<AudioModule>();
}

}  // namespace ah

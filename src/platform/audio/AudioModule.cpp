// The audio engine module: advances every sounding source by real time at each frame's start;
// once the frame has moved everything, hands the voices and the listener (the player's camera)
// to the backend.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PlatformModules.h"

namespace ah {

namespace {

class AudioModule : public EngineModule {
  public:
    unsigned Hooks() const override { return kBeginFrame | kRender; }
    void BeginFrame(float unscaledDt) override {
        dt_ = unscaledDt;
        AudioSource::AdvanceAll(unscaledDt);
    }
    void Render(Scene&) override {
        AudioBackend& b = AudioBackend::Current();
        if (Camera* c = Camera::Main()) b.SetListener(c->Xform().Position(), c->Xform().Rotation());
        AudioSource::SyncAll();
        b.Tick(dt_);
    }

  private:
    float dt_ = 0;
};

}  // namespace

std::unique_ptr<EngineModule> CreateAudioModule() {
    return std::make_unique<AudioModule>();
}

}  // namespace ah

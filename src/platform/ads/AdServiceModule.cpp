// The ads engine module: the local stand-in's clock and its callbacks run at each frame's start,
// on the main thread.
#include "platform/ads/LocalAdService.h"
#include "platform/engine/PlatformModules.h"

namespace ah {

namespace {

class AdServiceModule : public EngineModule {
  public:
    unsigned Hooks() const override { return kBeginFrame; }
    void BeginFrame(float unscaledDt) override {
        if (LocalAdService* s = LocalAdService::Instance()) s->Advance(unscaledDt);
    }
};

}  // namespace

std::unique_ptr<EngineModule> CreateAdServiceModule() {
    return std::make_unique<AdServiceModule>();
}

}  // namespace ah

// The input engine module: latches device input at the start of every frame (step 2 of the frame
// loop), which also delivers the frame's pointer changes to the UI.
#include "platform/engine/PlatformModules.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace ah {

namespace {

class InputModule : public EngineModule {
  public:
    void OnSceneActivated(Scene&) override { Ui::ResetPointers(); }
    void BeginFrame(float) override { Input::BeginFrame(); }
};

}  // namespace

std::unique_ptr<EngineModule> CreateInputModule() {
    return std::make_unique<InputModule>();
}

}  // namespace ah

// The physics engine module: steps the running scene's world once per fixed step.
#include "platform/engine/PlatformModules.h"
#include "platform/physics/PhysicsWorld.h"

namespace ah {

namespace {

class PhysicsModule : public EngineModule {
  public:
    unsigned Hooks() const override { return kFixedStep; }
    void FixedStep(Scene& scene, float dt) override {
        // A scene without bodies or colliders never made a world: nothing to step.
        if (auto* w = scene.FindExtension<PhysicsWorld>()) w->Step(dt);
    }
};

}  // namespace

std::unique_ptr<EngineModule> CreatePhysicsModule() {
    return std::make_unique<PhysicsModule>();
}

}  // namespace ah

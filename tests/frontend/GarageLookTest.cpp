// The garage camera's steady turn and the equipped truck's material.
#include <gtest/gtest.h>

#include "AllTypes.h"
#include "core/Settings.h"
#include "frontend/GRCamRotate.h"
#include "frontend/MaterialSetForTruck.h"
#include "platform/engine/Core.h"
#include "platform/engine/MemoryStore.h"

using namespace ah;

namespace {

// Checks two garage components by ticking an engine directly, without a scene file or the menu
// rig. SetUp registers the types, connects an in-memory store and activates an empty scene, to
// which each test adds its own objects. The stored truck number must be set before the first tick,
// which is when the materials are applied.
class GarageLookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterEngineTypes();
        RegisterFrontendTypes();
        engine.SetStore(&store);
        engine.ActivateScene(std::make_unique<Scene>("T"));
    }
    Scene& S() { return *engine.ActiveScene(); }
    MemoryStore store;
    Engine engine;
};

// The turn is 0.3 degrees a frame, so 60 frames give 18 degrees. The second 60 frames last 3 s
// instead of 1 s and still add 18, which a turn scaled by frame time would not.
TEST_F(GarageLookTest, CameraTurnsByAFixedStepPerFrameWhateverTheFrameTime) {
    auto& rig = S().CreateObject("Rig");
    rig.AddComponent<GRCamRotate>();
    for (int i = 0; i < 60; ++i) engine.Tick(1.f / 60);
    EXPECT_NEAR(rig.Xform().LocalEulerAngles().y, 18.f, 1e-3);
    for (int i = 0; i < 60; ++i) engine.Tick(1.f / 20);  // slower frames: the same step each
    EXPECT_NEAR(rig.Xform().LocalEulerAngles().y, 36.f, 1e-3);
}

struct PaintedTrucks {
    MaterialSetForTruck* setter;
    MeshRenderer* a;
    MeshRenderer* b;
};

Material Named(const char* name) {
    Material m;
    m.name = name;
    return m;
}

// Both bodies start with Primer, a name absent from the setter's list, so a renderer that was
// never painted can be told apart. The list order gives the truck numbers: 0 Red, 1 Blue, 2 Gold.
PaintedTrucks Build(Scene& s) {
    auto& o = s.CreateObject("Paint");
    auto& setter = o.AddComponent<MaterialSetForTruck>();
    auto& a = s.CreateObject("BodyA", &o.Xform()).AddComponent<MeshRenderer>();
    auto& b = s.CreateObject("BodyB", &o.Xform()).AddComponent<MeshRenderer>();
    a.SetMaterial(Named("Primer"));
    b.SetMaterial(Named("Primer"));
    setter.TrucksMesh = Array<Ref<MeshRenderer>>{Ref<MeshRenderer>(a), Ref<MeshRenderer>(b)};
    for (const char* n : {"Red", "Blue", "Gold"}) setter.TruckMerials.Add(Named(n));
    return {&setter, &a, &b};
}

TEST_F(GarageLookTest, RenderersWearTheEquippedTrucksMaterial) {
    Settings::Set(Settings::Equiped, 2);
    PaintedTrucks t = Build(S());
    engine.Tick(1.f / 60);
    EXPECT_EQ(t.a->GetMaterialCopy().name, "Gold");
    EXPECT_EQ(t.b->GetMaterialCopy().name, "Gold");
}

TEST_F(GarageLookTest, AStoredTruckWithoutMaterialStopsThePaintingOnly) {
    // With three materials the valid numbers are 0 to 2, so 3 is just past the end and -1 just
    // before the start.
    for (int stored : {3, -1}) {
        // The log is cleared and the scene replaced on each pass, so the count of one belongs to
        // this stored number alone.
        Log::Clear();
        engine.ActivateScene(std::make_unique<Scene>("T"));
        Settings::Set(Settings::Equiped, stored);
        PaintedTrucks t = Build(S());
        engine.Tick(1.f / 60);
        EXPECT_EQ(t.a->GetMaterialCopy().name, "Primer") << stored;
        EXPECT_EQ(Log::Count("TruckMerials[" + std::to_string(stored) + "] is out of range"), 1) << stored;
    }
}

}  // namespace

// Validate: empty and destroyed references, in plain, array and bound-call fields.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "platform/engine/SceneValidation.h"

using namespace ah;
using namespace ah::test;

namespace {

TEST(SceneValidation, ReportsEmptyAndDestroyedReferencesWithFieldIndexAndPath) {
    Log::SetEcho(false);
    RegisterSceneTestTypes();
    TempAssets assets;
    Engine engine;
    engine.SetAssetsDir(assets.Dir());
    // Every reference of Clean and Doomed is set; Faulty (inactive: checked too) leaves some empty.
    const char* full =
        R"("target": {"ref": "."}, "xform": {"ref": "."}, "peer": {"ref": ".", "component": "Probe"},
                          "any": {"ref": "."}, "list": [{"ref": "."}])";
    assets.Scene("V", std::string(R"({"objects": [
        {"name": "Clean", "components": [{"type": "Probe", )") +
                          full + R"(}]},
        {"name": "Doomed", "components": [{"type": "Probe", )" +
                          full + R"(}]},
        {"name": "Faulty", "active": false, "components": [{"type": "Probe",
          "target": {"ref": "/Doomed"}, "list": [{"ref": "/Clean"}, null],
          "onClick": [{"ref": "/Doomed", "component": "Probe", "method": "Hit"}]}]}]})");
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("V"));
    Scene& s = *engine.ActiveScene();
    EXPECT_EQ(Validate(s),
              (std::vector<std::string>{"/Faulty: Probe.xform is empty", "/Faulty: Probe.peer is empty",
                                        "/Faulty: Probe.any is empty", "/Faulty: Probe.list[1] is empty"}));
    s.Destroy(*s.Find("/Doomed"));
    engine.Tick(kFrame);
    EXPECT_EQ(Validate(s),
              (std::vector<std::string>{"/Faulty: Probe.target is missing (its target was destroyed)",
                                        "/Faulty: Probe.xform is empty", "/Faulty: Probe.peer is empty",
                                        "/Faulty: Probe.any is empty", "/Faulty: Probe.list[1] is empty",
                                        "/Faulty: Probe.onClick[0] target /Doomed is missing"}));
}

}  // namespace

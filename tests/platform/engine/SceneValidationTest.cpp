// Validate: empty and destroyed references, in plain, array and bound-call fields.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "platform/engine/SceneValidation.h"

using namespace ah;
using namespace ah::test;

namespace {

// Validates one loaded scene twice, before and after an object that another one refers to is
// destroyed. Each time the whole list of messages is compared, so an extra, absent or reordered
// line fails the test.
TEST(SceneValidation, ReportsEmptyAndDestroyedReferencesWithFieldIndexAndPath) {
    Log::SetEcho(false);
    RegisterSceneTestTypes();
    TempAssets assets;
    Engine engine;
    engine.SetAssetsDir(assets.Dir());
    // Every reference of Clean and Doomed is set; Faulty (inactive: checked too) leaves some empty.
    const char* full =
        R"("target": {"ref": "."}, "xform": {"ref": "."}, "peer": {"ref": ".", "component": "LoaderProbe"},
                          "any": {"ref": "."}, "list": [{"ref": "."}])";
    assets.Scene("V", std::string(R"({"objects": [
        {"name": "Clean", "components": [{"type": "LoaderProbe", )") +
                          full + R"(}]},
        {"name": "Doomed", "components": [{"type": "LoaderProbe", )" +
                          full + R"(}]},
        {"name": "Faulty", "active": false, "components": [{"type": "LoaderProbe",
          "target": {"ref": "/Doomed"}, "list": [{"ref": "/Clean"}, null],
          "onClick": [{"ref": "/Doomed", "component": "LoaderProbe", "method": "Hit"}]}]}]})");
    ASSERT_TRUE(engine.Scenes().LoadSceneNow("V"));
    Scene& s = *engine.ActiveScene();
    // The lines follow the order in which LoaderProbe registers its fields. Indexes count from
    // zero: the list holds Clean and then null, so only list[1] is reported.
    EXPECT_EQ(Validate(s),
              (std::vector<std::string>{
                  "/Faulty: LoaderProbe.xform is empty", "/Faulty: LoaderProbe.peer is empty",
                  "/Faulty: LoaderProbe.any is empty", "/Faulty: LoaderProbe.list[1] is empty"}));
    s.Destroy(*s.Find("/Doomed"));
    // Destroy alone leaves the object in the scene for now; the tick completes the removal.
    engine.Tick(kFrame);
    // Both uses of Doomed, the plain field and the bound call, now read as missing rather than
    // empty, while list[0] still points at Clean and stays unreported.
    EXPECT_EQ(Validate(s), (std::vector<std::string>{
                               "/Faulty: LoaderProbe.target is missing (its target was destroyed)",
                               "/Faulty: LoaderProbe.xform is empty", "/Faulty: LoaderProbe.peer is empty",
                               "/Faulty: LoaderProbe.any is empty", "/Faulty: LoaderProbe.list[1] is empty",
                               "/Faulty: LoaderProbe.onClick[0] target /Doomed is missing"}));
}

}  // namespace

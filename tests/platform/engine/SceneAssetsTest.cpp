// The scenes shipped under assets/scenes load without errors with every game type registered: a
// broken content file fails here, not when the player opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "AllTypes.h"
#include "SceneTestSupport.h"

using namespace ah;
using namespace ah::test;

namespace {

const std::string kAssets = std::string(AH_SOURCE_DIR) + "/assets";

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(kAssets + "/" + folder, ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SceneAssets, EveryShippedSceneLoads) {
    Log::SetEcho(false);
    RegisterAllTypes();
    Engine engine;
    engine.SetAssetsDir(kAssets);  // file meshes resolve against the real folder
    for (const std::string& name : NamesIn("scenes")) {
        SceneLoadResult r = LoadSceneFile(kAssets, name);
        EXPECT_TRUE(r.scene) << "scene " << name << ":\n" << Joined(r.errors);
    }
}

}  // namespace

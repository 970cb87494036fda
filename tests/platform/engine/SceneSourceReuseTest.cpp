// Loading the same scene again reuses what was parsed, but never past a change to its files: an
// edit of the scene or of a prefab it uses, a file gone or broken, is seen by the next load.
#include <gtest/gtest.h>

#include <filesystem>

#include "SceneTestSupport.h"

using namespace ah;
using namespace ah::test;

namespace {

int CountOf(const SceneLoadResult& r) {
    if (!r.scene) return -1;
    const SceneObject* o = r.scene->Find("/A");
    auto* probe = o ? o->GetComponent<LoaderProbe>() : nullptr;
    return probe ? probe->count : -1;
}

std::string SceneWithCount(int count) {
    return R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "count": )" +
           std::to_string(count) + R"(}]}, {"prefab": "Car", "name": "C"}]})";
}

class SceneSourceReuse : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterSceneTestTypes();
        assets.Prefab("Car", R"({"name": "Car", "children": [{"name": "Body"}]})");
    }
    TempAssets assets;
};

// Same size, written right after the first load: a check on sizes or times alone would miss it.
TEST_F(SceneSourceReuse, AnEditOfTheSceneOrAPrefabShowsInTheNextLoad) {
    assets.Scene("S", SceneWithCount(1));
    EXPECT_EQ(CountOf(LoadSceneFile(assets.Dir(), "S")), 1);
    EXPECT_EQ(CountOf(LoadSceneFile(assets.Dir(), "S")), 1);
    assets.Scene("S", SceneWithCount(2));
    EXPECT_EQ(CountOf(LoadSceneFile(assets.Dir(), "S")), 2);

    assets.Prefab("Car", R"({"name": "Car", "children": [{"name": "Roof"}]})");
    SceneLoadResult r = LoadSceneFile(assets.Dir(), "S");
    ASSERT_TRUE(r.scene) << Joined(r.errors);
    EXPECT_TRUE(r.scene->Find("/C/Roof"));
    EXPECT_FALSE(r.scene->Find("/C/Body"));
}

TEST_F(SceneSourceReuse, AFileGoneOrBrokenAfterALoadFailsTheNextAndComesBackWhenRepaired) {
    assets.Scene("S", SceneWithCount(3));
    ASSERT_EQ(CountOf(LoadSceneFile(assets.Dir(), "S")), 3);

    const struct {
        const char* what;
        const char* scene;   // new text of the scene, or nullptr to keep it
        const char* prefab;  // new text of the prefab, nullptr to keep it, "" to delete it
        const char* expected;
    } cases[] = {
        {"scene deleted", "", nullptr, "scenes/S.json: cannot open"},
        {"scene broken", R"({"objects": [)", nullptr, "scenes/S.json: malformed JSON"},
        {"prefab deleted", nullptr, "", "unknown prefab"},
        {"prefab broken", nullptr, R"({"name": "Car", "children": [}])", "prefabs/Car.json: malformed JSON"},
    };
    for (auto& c : cases) {
        if (c.scene && !*c.scene)
            std::filesystem::remove(assets.Dir() + "/scenes/S.json");
        else if (c.scene)
            assets.Scene("S", c.scene);
        if (c.prefab && !*c.prefab)
            std::filesystem::remove(assets.Dir() + "/prefabs/Car.json");
        else if (c.prefab)
            assets.Prefab("Car", c.prefab);
        SceneLoadResult broken = LoadSceneFile(assets.Dir(), "S");
        EXPECT_FALSE(broken.scene) << c.what;
        EXPECT_NE(Joined(broken.errors).find(c.expected), std::string::npos) << c.what << "\n"
                                                                             << Joined(broken.errors);
        assets.Scene("S", SceneWithCount(3));
        assets.Prefab("Car", R"({"name": "Car", "children": [{"name": "Body"}]})");
        EXPECT_EQ(CountOf(LoadSceneFile(assets.Dir(), "S")), 3) << c.what;
    }
}

// Two folders holding a scene of the same name are two scenes.
TEST_F(SceneSourceReuse, ScenesOfTheSameNameInOtherFoldersAreKeptApart) {
    TempAssets other;
    other.Prefab("Car", R"({"name": "Car"})");
    assets.Scene("S", SceneWithCount(4));
    other.Scene("S", SceneWithCount(5));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(CountOf(LoadSceneFile(assets.Dir(), "S")), 4);
        EXPECT_EQ(CountOf(LoadSceneFile(other.Dir(), "S")), 5);
    }
}

// Only numbers no 64-bit integer or double holds are refused as out of range, with their key.
TEST_F(SceneSourceReuse, NumbersAtTheEdgeOfTheirRangeAreNotRefused) {
    for (const char* n : {"9223372036854775807", "-9223372036854775808", "18446744073709551615", "1.7e308",
                          "-1.7E308", "0.0000000000000000000000001", "4.9e-324"}) {
        std::string text = R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "speed": )" +
                           std::string(n) + "}]}]}";
        SceneLoadResult r = LoadText(assets, text);
        EXPECT_EQ(Joined(r.errors).find("number out of range"), std::string::npos) << n << "\n"
                                                                                   << Joined(r.errors);
    }
    SceneLoadResult r =
        LoadText(assets, "{\"objects\": [{\"name\": \"A\",\n \"p\\\"os\": -18446744073709551616}]}");
    EXPECT_NE(Joined(r.errors).find("line 2, field \"p\"os\": number out of range: -18446744073709551616"),
              std::string::npos)
        << Joined(r.errors);
}

}  // namespace

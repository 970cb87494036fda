// The level-object prefabs under assets/prefabs load, wire up inside each instance, and work.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "actors/StoppingPointHandler.h"
#include "actors/WayPointHandler.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneValidation.h"

using namespace ah;
using namespace ah::test;

namespace {

class LevelPrefabsTest : public LevelFixture {
  protected:
    /// Load `objects` (a JSON array text) against the real prefabs and make it the running scene.
    bool PlayScene(const std::string& objects) {
        SceneLoadResult r = LoadSceneText(AH_SOURCE_DIR "/assets", "PrefabFixture",
                                          R"({"scene": "PrefabFixture", "objects": )" + objects + "}");
        for (auto& e : r.errors) ADD_FAILURE() << e;
        if (!r.Ok()) return false;
        issues = Validate(*r.scene);
        scene_.reset();
        engine.ActivateScene(std::move(r.scene));
        return true;
    }
    std::vector<std::string> issues;
};

TEST_F(LevelPrefabsTest, TrafficCarFollowsItsPathAndItsZoneHaltsIt) {
    ASSERT_TRUE(PlayScene(R"([
        { "prefab": "WaypointPath", "name": "Path" },
        { "prefab": "WaypointCar", "name": "Car",
          "overrides": { ".": { "WayPointHandler": { "WayPoints": { "ref": "/Path" } } } } },
        { "prefab": "StoppingZone", "name": "Zone", "position": [0, 0, 30],
          "overrides": { ".": { "StoppingPointHandler": {
              "wph": { "ref": "/Car", "component": "WayPointHandler" },
              "wheelRot": [ { "ref": "/Car/WheelFL/Spin", "component": "HeliFanRotation" } ] } } } },
        { "name": "Player", "tag": "Player", "position": [50, 0, -50],
          "components": [ { "type": "BoxCollider" }, { "type": "RigidBody", "isKinematic": true, "useGravity": false } ] }
      ])"));
    EXPECT_TRUE(issues.empty()) << issues.front();
    SceneObject& car = *S().Find("/Car");
    auto& follower = *car.GetComponent<WayPointHandler>();
    RunFor(2);
    EXPECT_NEAR(car.Xform().Position().z, 16, 0.5f);  // 8 units/s along the first leg
    S().Find("/Player")->Xform().SetPosition(Vec3(0, 1, 30));
    Steps(1);
    EXPECT_FALSE(follower.IsEnabled());
    EXPECT_FALSE(S().Find("/Car/WheelFL/Spin")->GetComponent<HeliFanRotation>()->IsEnabled());
}

}  // namespace

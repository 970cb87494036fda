// The level-object prefabs under assets/prefabs load, wire up inside each instance, and work.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "actors/StoppingPointHandler.h"
#include "actors/WayPointHandler.h"
#include "level/PointActivityController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneValidation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace ah;
using namespace ah::test;

namespace {

// Runs the real prefabs in small JSON scenes, so that a broken link inside one shows up as
// behaviour that fails to happen. PlayScene loads the text, keeps the validation messages in
// issues and hands the scene to the engine. The tests check issues first, then place objects
// inside trigger zones, advance the game and look at what changed. Lookups by path need the loaded
// scene to be running, so the tests assert on PlayScene before any S().Find.
class LevelPrefabsTest : public LevelFixture {
  protected:
    /// Load `objects` (a JSON array text) against the real prefabs and make it the running scene.
    bool PlayScene(const std::string& objects) {
        // The text is pasted in just before the closing brace, so it has to be one complete JSON
        // array.
        SceneLoadResult r = LoadSceneText(AH_SOURCE_DIR "/assets", "PrefabFixture",
                                          R"({"scene": "PrefabFixture", "objects": )" + objects + "}");
        // One failure per load error, so a single run lists them all; the false below then stops
        // the caller before it looks up objects.
        for (auto& e : r.errors) ADD_FAILURE() << e;
        if (!r.Ok()) return false;
        // Validation has to come before the move below, which leaves r.scene empty.
        issues = Validate(*r.scene);
        scene_.reset();
        engine.ActivateScene(std::move(r.scene));
        return true;
    }
    std::vector<std::string> issues;
};

// Overrides link the prefabs to each other: the car gets the path, the zone gets the car's
// follower and one wheel's spin. The player waits far off and is then put into the zone at z = 30;
// one step there must switch both linked components off.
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
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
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

// One car visits the prefabs in turn, each placed well away from the others so that it touches one
// at a time. The water comes last because it leaves the game stopped.
TEST_F(LevelPrefabsTest, ParkPointBagGateAndWaterWorkFromTheirPrefabs) {
    SetLevel(0, 2);
    ASSERT_TRUE(PlayScene(R"([
        { "prefab": "ParkPoint", "name": "ParkPoint", "position": [0, 0, 0] },
        { "prefab": "CashBag", "name": "Bag", "position": [20, 0, 0] },
        { "prefab": "HarbourGate", "name": "Gate", "position": [40, 0, 0] },
        { "prefab": "WaterPlane", "name": "Water", "position": [0, -20, 0] },
        { "name": "Car", "tag": "Player", "position": [0, 1, -40],
          "components": [ { "type": "BoxCollider" }, { "type": "RigidBody", "isKinematic": true, "useGravity": false },
                          { "type": "TriggerEnterScript" } ],
          "children": [ { "name": "Dressing" } ] }
      ])"));
    // Left for the scene to set: the loading level's static car and the bar's (optional) knob.
    EXPECT_EQ(issues, (std::vector<std::string>{
                          "/ParkPoint: PointActivityController.ReplaceCar is empty",
                          "/ParkPoint/ProgressCanvas/ProgressSlider: Slider.handleRect is empty"}));
    GameManager& gm = MakeLevelController(2);
    // One point is left to park at, so a single completed parking brings this to 0.
    gm.Points = 1;
    gm.gateAnim = S().Find("/Gate")->GetComponent<Animator>();
    gm.gateOpenCloseSound = Make("GateSound").AddComponent<AudioSource>();
    gm.cashCollectSound = Make("CashSound").AddComponent<AudioSource>();
    gm.coinsImg = Make("CoinsImg").AddComponent<Image>();
    gm.coinsTxt = Make("CoinsTxt").AddComponent<Text>();
    SceneObject& car = *S().Find("/Car");
    Steps(1);

    car.Xform().SetPosition(Vec3(20, 1, 0));
    Steps(1);
    EXPECT_EQ(Settings::Get(Settings::TotalCash), 210);
    EXPECT_FALSE(S().Find("/Bag")->ActiveSelf());

    car.Xform().SetPosition(Vec3(40, 1, 0));
    // The bool alone would show only that the trigger fired; two seconds let the animation carry
    // the barrier round to 80 degrees.
    RunFor(2);
    EXPECT_TRUE(gm.gateAnim->GetBool("gate_open"));
    EXPECT_NEAR(S().Find("/Gate/Barrier")->Xform().LocalEulerAngles().z, 80, 1);  // the arm is up

    car.Xform().SetPosition(Vec3(0, 1, 0));
    Steps(1);
    EXPECT_TRUE(S().Find("/ParkPoint/ProgressCanvas/ProgressSlider")->ActiveSelf());
    // With 0.02 s a step and one collider tagged "Player", 151 steps hold the car there for 3.02
    // s.
    Steps(150);
    EXPECT_EQ(gm.Points, 0);
    EXPECT_FALSE(S().Find("/ParkPoint")->ActiveSelf());

    car.Xform().SetPosition(Vec3(0, -21, 0));
    Steps(1);
    EXPECT_EQ(Time::timeScale(), 0);  // into the water: level failed
}

}  // namespace

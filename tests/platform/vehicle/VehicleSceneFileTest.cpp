/*
 * Feeds a scene written as JSON text through the scene loader, makes the result the active scene,
 * and then looks its objects up by path instead of building them in code. Full throttle goes
 * through the input hub to the car, which runs along +z through a trigger box while that box's
 * event log counts entries and exits. The same run checks that the car's settings, its wheels, its
 * sound group and the camera's links to it survived loading.
 */
#include "VehicleFixture.h"
#include "platform/engine/SceneLoader.h"
#include "platform/vehicle/DrivingCamera.h"

namespace ah::test {

namespace {

// A car, a park zone and the driving camera, as a scene file names them.
const char* kScene = R"({
  "scene": "KitScene",
  "objects": [
    { "name": "Ground", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [500, 1, 500] } ] },
    { "name": "Zone", "position": [0, 1, 30],
      "components": [ { "type": "BoxCollider", "size": [6, 2, 6], "isTrigger": true },
                      { "type": "TestEventLog" } ] },
    { "name": "Car", "tag": "Player", "position": [0, 0.1, 0],
      "components": [
        { "type": "RigidBody", "mass": 1200, "centerOfMass": [0, 0.45, 0] },
        { "type": "BoxCollider", "size": [1.8, 0.6, 4.2], "center": [0, 0.6, 0] },
        { "type": "VehicleController", "maxSpeed": 40, "hoodCamera": { "ref": "./Hood" } } ],
      "children": [
        { "name": "Hood", "position": [0, 1.2, 0.8] },
        { "name": "FL", "position": [-0.8, 0.35, 1.35], "components": [ { "type": "VehicleWheel", "steer": true } ] },
        { "name": "FR", "position": [0.8, 0.35, 1.35], "components": [ { "type": "VehicleWheel", "steer": true } ] },
        { "name": "RL", "position": [-0.8, 0.35, -1.35], "components": [ { "type": "VehicleWheel", "power": true } ] },
        { "name": "RR", "position": [0.8, 0.35, -1.35], "components": [ { "type": "VehicleWheel", "power": true } ] } ] },
    { "name": "DrivingCam",
      "components": [ { "type": "DrivingCamera", "playerCar": { "ref": "/Car" }, "useTopView": false } ],
      "children": [ { "name": "Pivot", "children": [ { "name": "Camera", "components": [ { "type": "Camera" } ] } ] } ] }
  ]
})";

}  // namespace

class VehicleSceneFile : public VehicleFixture {};

// Loaded from a scene file, the car drives through the zone under hub input, and the camera
// follows it with its views as configured.
TEST_F(VehicleSceneFile, LoadsAndDrives) {
    SceneLoadResult r = LoadSceneText(AH_SOURCE_DIR "/assets", "KitScene", kScene);
    // Each load error becomes its own failure, so the log lists them all before the assertion
    // below stops the test ahead of moving the scene out.
    for (auto& e : r.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(r.Ok());
    engine_.ActivateScene(std::move(r.scene));
    auto* car = S().Find("/Car")->GetComponent<VehicleController>();
    auto* zone = S().Find("/Zone")->GetComponent<EventLog>();
    DrivingCamera& cam = *DrivingCamera::instance;
    ASSERT_NE(cam.ViewCamera(), nullptr);
    EXPECT_EQ(cam.TargetController(), car);
    // The hub's throttle reaches the car only as the current vehicle, so this comes before the
    // drive.
    DashboardInputHub::SetCurrentVehicle(car);
    DashboardInputHub::SetThrottle(InputSource::OnScreen, 1);
    Drive(8);
    // The zone ends at z = 33 and the car's box reaches 2.1 behind its origin, so its tail clears
    // at about 35.1.
    EXPECT_GT(car->Xform().Position().z, 35);
    EXPECT_EQ(zone->Count("Enter Car"), 1);
    EXPECT_EQ(zone->Count("Exit Car"), 1);
    EXPECT_LE(car->speed, 42);
    EXPECT_EQ(car->Wheels().size(), 4u);
    EXPECT_NE(car->Object().Xform().Find("All Audio Sources/Engine"), nullptr);
    cam.ChangeCamera();
    EXPECT_EQ(cam.CurrentView(), CameraView::Hood);
}

}  // namespace ah::test

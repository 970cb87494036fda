// The game's additions to the vehicle kit on real vehicles: reset point, hard brake, sound
// switch, hood view dashboard, dashboard wheel swap and the ship wheel picture.
#include "../platform/vehicle/VehicleFixture.h"
#include "actors/UiObjectController.h"
#include "core/Settings.h"
#include "gameplay/DrivingCameraHood.h"
#include "gameplay/GameManager.h"
#include "gameplay/KitAdditions.h"
#include "gameplay/VehicleResetPoint.h"
#include "platform/engine/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/OnScreenControls.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleSounds.h"

namespace ah::gameplay_test {
namespace {

// Runs the kit's vehicle fixture with the game's hooks installed and an in-memory settings store.
// The hooks read the mode, level and sound setting from that store, so a test writes them before
// it creates the objects that depend on them.
class KitAdditions : public test::VehicleFixture {
  protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        InstallKitAdditions();  // the kit's fixture starts from empty hook lists
        engine_.SetStore(&store);
        // Starts each test with an empty log, so the Contains checks cannot match lines written
        // during set-up.
        Log::Clear();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, so the hooks are gone before the base fixture
        // takes its world down.
        RemoveKitAdditions();
        VehicleFixture::TearDown();
    }
    // The level number is stored under a key of its own for each mode, so both values are needed
    // to select a level.
    void Level(int mode, int level) {
        store.SetInt("ModeNo", mode);
        store.SetInt(Settings::LevelNoKey(mode).key, level);
    }
    MemoryStore store;
};

TEST_F(KitAdditions, ResetPointRefreshesAfterEveryFiveSecondsOfMovingTime) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 1, 0));
    car.Body()->isKinematic = true;  // carried along at 10 m/s: moving time all the way
    Steps(1);
    VehicleResetPoint& point = *car.GetComponent<VehicleResetPoint>();
    // Taken after the first step, once the vehicle has recorded its starting pose; the distances
    // below are measured from here.
    const Vec3 start = point.PreviousPositionOfCar;
    std::vector<float> refreshedAtZ;
    Vec3 last = start;
    // Twelve seconds at 50 steps a second cover 120 m. The refreshes at 5 s and 10 s fall inside
    // the run and the one at 15 s does not, hence exactly two.
    for (int i = 0; i < 12 * 50; ++i) {
        car.Xform().SetPosition(car.Xform().Position() + Vec3(0, 0, 10 * Time::fixedDeltaTime));
        Steps(1);
        // The reset point is a plain field without an event, so a refresh is detected by comparing
        // it with the value of the previous step.
        if (point.PreviousPositionOfCar != last) refreshedAtZ.push_back(point.PreviousPositionOfCar.z);
        last = point.PreviousPositionOfCar;
    }
    ASSERT_EQ(refreshedAtZ.size(), 2u);
    EXPECT_NEAR(refreshedAtZ[0] - start.z, 50, 1);   // at 5 s
    EXPECT_NEAR(refreshedAtZ[1] - start.z, 100, 1);  // at 10 s
    // By now the car is about 20 m past the second refresh, so the reset really has to move it
    // back.
    car.ResetCarNow();
    EXPECT_EQ(car.Xform().Position(), point.PreviousPositionOfCar);
}

TEST_F(KitAdditions, AStoppedVehicleKeepsItsResetPointAndTheButtonPutsItBack) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.6f, 0));
    Steps(1);
    const Vec3 recorded = car.GetComponent<VehicleResetPoint>()->PreviousPositionOfCar;
    // Thirty seconds at rest would hold six refresh intervals if standing time counted.
    Drive(30);
    EXPECT_EQ(car.GetComponent<VehicleResetPoint>()->PreviousPositionOfCar, recorded);
    // Knocked aside and turned over: the reset button restores the recorded pose.
    car.Xform().SetPosition(Vec3(7, 3, 2));
    car.Xform().SetRotation(math::Euler(0, 0, 170));
    // The manager is created bare, with no reference to the car set on it, so ResetCurrentCar has
    // to find the vehicle by itself.
    SceneObject& level = S().CreateObject("GameManager");
    level.AddComponent<GameManager>().ResetCurrentCar();
    EXPECT_EQ(car.Xform().Position(), recorded);
    // The roll must return from 170 degrees to 0, not just the position; the tolerance covers
    // rounding in the Euler conversion.
    EXPECT_NEAR(car.Xform().EulerAngles().z, 0, 0.01f);
}

TEST_F(KitAdditions, HardBrakeActsOnlyOnAFullBrakeGoingForward) {
    Ground();
    struct Case {
        float brake;
        bool hard;
    };
    std::vector<float> speedAfter;
    // 0.99 lies just below the threshold, so the pair shows that only a full pedal triggers the
    // hard brake. The cars stand 20 m apart because the first one is still in the scene.
    for (Case c : {Case{1, true}, Case{0.99f, false}}) {
        SCOPED_TRACE(c.brake);
        Log::Clear();
        VehicleController& car = Car("Car" + std::to_string(c.brake), Vec3(c.hard ? 0 : 20, 0.6f, 0));
        // Input goes to the hub's current vehicle, so the hub has to be pointed at each new car
        // before anything is fed.
        DashboardInputHub::SetCurrentVehicle(&car);
        Drive(0.5f);
        // The car settles on the ground first and is then given 20 m/s forward, so both cases
        // brake from the same state.
        car.Body()->SetVelocity(Vec3(0, 0, 20));
        Drive(0.1f);
        DashboardInputHub::Feed(InputSource::Script, DriveInput{0, c.brake, 0, 0});
        Drive(0.3f);
        speedAfter.push_back(car.speed);
        EXPECT_EQ(Log::Contains("Input Value on Break "), c.hard);
        // The hub is shared by both passes, so the pedal is released here or the next car would
        // start with the brake on.
        DashboardInputHub::Feed(InputSource::Script, DriveInput{});
    }
    EXPECT_LT(speedAfter[0], speedAfter[1] - 10);  // the hard brake stops far quicker
}

TEST_F(KitAdditions, SoundSwitchSilencesEverySoundStep) {
    Ground();
    for (int sound : {0, 1}) {
        SCOPED_TRACE(sound);
        // Written before the car is created, and each pass gets a car of its own, so the start
        // counts of the two settings do not mix.
        store.SetInt("Sound", sound);
        VehicleController& car = Car("Car" + std::to_string(sound), Vec3(sound * 30.f, 0.6f, 0));
        DashboardInputHub::SetCurrentVehicle(&car);
        // Four seconds at full throttle give the sound steps plenty of occasions to start
        // something.
        DashboardInputHub::Feed(InputSource::Script, DriveInput{1, 0, 0, 0});
        Drive(4);
        DashboardInputHub::Feed(InputSource::Script, DriveInput{});
        // The sum runs over the ten listed sounds. Off demands that none of them started, while on
        // only asks for one start of some kind, since this drive need not trigger a crash or a
        // skid.
        int starts = 0;
        for (VehicleSound s :
             {VehicleSound::Engine, VehicleSound::Wind, VehicleSound::Brake, VehicleSound::GearShift,
              VehicleSound::Boost, VehicleSound::Turbo, VehicleSound::Crash, VehicleSound::EngineStart,
              VehicleSound::Skid, VehicleSound::AirBrake})
            starts += car.Sounds()->StartCount(s);
        EXPECT_EQ(starts > 0, sound == 1);
    }
}

/// A driving camera with a hood mount on the target, UI objects and the on-screen controls.
struct HoodRig {
    DrivingCamera* camera;
    UiObjectController* ui;
    OnScreenControls* controls;
};

// Builds the least that the hood view needs around a given car. The returned pointers refer to
// components owned by the scene, so they are valid only until another scene is activated.
HoodRig BuildHoodRig(Scene& s, VehicleController& car) {
    SceneObject& mount = s.CreateObject("HoodMount", &car.Xform());
    // Hood and wheel view share one mount, so both have a transform to attach to while the camera
    // cycles through its views.
    car.hoodCamera = &mount.Xform();
    car.wheelCamera = &mount.Xform();
    SceneObject& camObject = s.CreateObject("DrivingCam");
    DrivingCamera& camera = camObject.AddComponent<DrivingCamera>();
    camera.SetTarget(&car.Xform());
    SceneObject& uiObject = s.CreateObject("UiObjects");
    UiObjectController& ui = uiObject.AddComponent<UiObjectController>();
    SceneObject& dash = s.CreateObject("DashBoard", &uiObject.Xform());
    ui.dashBoardImg = &dash.AddComponent<Image>();
    // Hidden at first, so a visible dashboard can only be the work of the hood view.
    dash.SetActive(false);
    ui.steerInsideDBImg = &s.CreateObject("SteerInside", &uiObject.Xform()).AddComponent<Image>();
    SceneObject& controlsObject = s.CreateObject("Controls");
    OnScreenControls& controls = controlsObject.AddComponent<OnScreenControls>();
    SceneObject& brake = s.CreateObject("Brake", &controlsObject.Xform());
    brake.AddComponent<RectTransform>();
    controls.brakeButton = &brake.AddComponent<Button>();
    // The order is part of the set-up: index 0 is the normal wheel and index 1 the dashboard one,
    // and the tests address them by these numbers.
    for (const char* name : {"Wheel", "DashboardWheel"}) {
        SceneObject& w = s.CreateObject(name, &controlsObject.Xform());
        w.AddComponent<Image>();
        controls.steeringWheel.Add(&w.AddComponent<SteeringWheel>());
    }
    return {&camera, &ui, &controls};
}

TEST_F(KitAdditions, HoodViewShowsTheDashboardOnlyOnDrivingLevels) {
    for (int level : {5, 4}) {
        SCOPED_TRACE(level);
        // Stored before the scene and its objects exist, so everything created in this pass
        // belongs to the right level.
        Level(0, level);
        // A new scene for each pass drops the car, camera and wheels of the previous level.
        engine_.ActivateScene(std::make_unique<Scene>("Test"));
        Ground();
        VehicleController& car = Car("Truck", Vec3(0, 0.6f, 0));
        HoodRig rig = BuildHoodRig(S(), car);
        KitSettings::useSteeringWheelForSteering = true;
        Steps(2);
        SceneObject& dash = rig.ui->dashBoardImg->Object();
        SceneObject& normal = rig.controls->steeringWheel[0]->Object();
        SceneObject& inside = rig.controls->steeringWheel[1]->Object();
        EXPECT_TRUE(normal.ActiveSelf());
        EXPECT_FALSE(inside.ActiveSelf());

        // The first change from the starting view leads to the hood; the wheels are checked after
        // a step, which gives the controls time to follow.
        rig.camera->ChangeCamera();  // hood
        Steps(1);
        DrivingCameraHood& hood = *rig.camera->GetComponent<DrivingCameraHood>();
        EXPECT_TRUE(hood.hood);
        EXPECT_TRUE(Log::Contains("LevelNo :" + std::to_string(level)));
        // Level 5 is a driving level and 4 a loading level. On 4 the hood flag is still set, but
        // the dashboard and the wheels must not change.
        const bool driving = level == 5;
        EXPECT_EQ(dash.ActiveSelf(), driving);
        EXPECT_EQ(inside.ActiveSelf(), driving);
        EXPECT_EQ(normal.ActiveSelf(), !driving);

        rig.camera->ChangeCamera();  // the next views keep the dashboard as it is
        Steps(1);
        EXPECT_EQ(dash.ActiveSelf(), driving);
        EXPECT_EQ(inside.ActiveSelf(), driving);
        while (rig.camera->CurrentView() != CameraView::Chase) rig.camera->ChangeCamera();
        // On returning to the chase view the flag and the dashboard are cleared at once, without a
        // step; the wheels are only swapped back during the next one, hence the Steps(1) before
        // they are checked.
        EXPECT_FALSE(hood.hood);
        EXPECT_FALSE(dash.ActiveSelf());
        Steps(1);
        EXPECT_TRUE(normal.ActiveSelf());
        EXPECT_FALSE(inside.ActiveSelf());
    }
}

TEST_F(KitAdditions, ShipLevelWheelShowsTheShipsWheelPicture) {
    // Level 4 is the ship level in mode 1 but a loading level in mode 0, so the same number must
    // give different results.
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        Level(mode, 4);
        engine_.ActivateScene(std::make_unique<Scene>("Test"));
        SceneObject& controlsObject = S().CreateObject("Controls");
        OnScreenControls& controls = controlsObject.AddComponent<OnScreenControls>();
        // The picture has to be set before the wheel is added, because the result is checked
        // straight after AddComponent with no step between. The comparison is by pointer, so this
        // very sprite must be shared.
        controls.steerSprite = std::make_shared<Sprite>();
        SceneObject& w = S().CreateObject("Wheel", &controlsObject.Xform());
        Image& picture = w.AddComponent<Image>();
        w.AddComponent<SteeringWheel>();
        EXPECT_EQ(picture.sprite == controls.steerSprite, mode == 1);
    }
}

// The bindable form: only level 4 swaps the picture of the wheel it names.
TEST_F(KitAdditions, ShipSteeringSwapsTheNamedWheelOnlyOnLevelFour) {
    // Level 1 keeps the installed hook from swapping pictures while the wheels are created, so a
    // changed sprite below comes from the direct calls.
    Level(0, 1);
    engine_.ActivateScene(std::make_unique<Scene>("Test"));
    SceneObject& controlsObject = S().CreateObject("Controls");
    OnScreenControls& controls = controlsObject.AddComponent<OnScreenControls>();
    controls.steerSprite = std::make_shared<Sprite>();
    for (const char* name : {"Wheel", "DashboardWheel"}) {
        SceneObject& w = S().CreateObject(name, &controlsObject.Xform());
        w.AddComponent<Image>();
        controls.steeringWheel.Add(&w.AddComponent<SteeringWheel>());
    }
    // The arguments are the controls, the level and the index of the wheel. Level 3 must leave
    // wheel 1 alone, and level 4 changes wheel 1 without touching wheel 0.
    ShipSteering(controls, 3, 1);
    EXPECT_EQ(controls.steeringWheel[1]->image->sprite, nullptr);
    ShipSteering(controls, 4, 1);
    EXPECT_EQ(controls.steeringWheel[1]->image->sprite, controls.steerSprite);
    EXPECT_EQ(controls.steeringWheel[0]->image->sprite, nullptr);
}

}  // namespace
}  // namespace ah::gameplay_test

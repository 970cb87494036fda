#include "VehicleFixture.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/DrivingCamera.h"

namespace ah::test {

class Camera : public VehicleFixture {
  protected:
    DrivingCamera& Rig(VehicleController& car) {
        SceneObject& o = S().CreateObject("DrivingCam");
        auto& cam = o.AddComponent<DrivingCamera>();
        cam.SetTarget(&car.Xform());
        return cam;
    }
    std::vector<int> Cycle(DrivingCamera& cam, int steps) {
        std::vector<int> out;
        for (int i = 0; i < steps; ++i) {
            cam.ChangeCamera();
            out.push_back(cam.cameraMode);
        }
        return out;
    }
};

// The cycle steps over views that are off or have no mount; the chase view always comes back.
TEST_F(Camera, ViewCycleSkipsUnavailableViews) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    DrivingCamera& cam = Rig(car);
    EXPECT_EQ(DrivingCamera::instance.Get(), &cam);
    EXPECT_EQ(cam.TargetController(), &car);
    // No hood or wheel mount, no fixed points: chase, cinematic, top, orbit.
    EXPECT_EQ(Cycle(cam, 5), (std::vector<int>{4, 5, 6, 0, 4}));
    cam.cameraMode = 0;
    SceneObject& hood = S().CreateObject("Hood", &car.Xform());
    hood.Xform().SetLocalPosition(Vec3(0, 1.2f, 0.8f));
    car.hoodCamera = &hood.Xform();
    SceneObject& post = S().CreateObject("Post");
    post.Xform().SetPosition(Vec3(20, 3, 0));
    cam.fixedPoints.Add(&post.Xform());
    cam.useTopView = false;
    EXPECT_EQ(Cycle(cam, 5), (std::vector<int>{1, 3, 4, 6, 0}));
    cam.useHoodView = cam.useFixedView = cam.useCinematicView = cam.useOrbitView = false;
    EXPECT_EQ(Cycle(cam, 2), (std::vector<int>{0, 0}));
    // The hood view puts the camera on its mount.
    cam.useHoodView = true;
    cam.ChangeCamera();
    EXPECT_EQ(cam.CurrentView(), CameraView::Hood);
    EXPECT_LT(math::Distance(cam.Xform().Position(), hood.Xform().Position()), 1e-4f);
}

// Hooks see each view taken; a hook that faults stops that view change (the caller's guard logs it).
TEST_F(Camera, ViewHooks) {
    struct Hook : DrivingCameraExtension {
        std::vector<CameraView> taken;
        bool fault = false;
        void OnViewTaken(DrivingCamera&, CameraView v) override {
            taken.push_back(v);
            if (fault) throw MissingReference("dashBoardImg is missing");
        }
    };
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    DrivingCamera& cam = Rig(car);
    Hook hook;
    cam.AddExtension(hook);
    Cycle(cam, 4);
    EXPECT_EQ(hook.taken, (std::vector<CameraView>{CameraView::Cinematic, CameraView::Top, CameraView::Orbit,
                                                   CameraView::Chase}));
    hook.fault = true;
    EXPECT_THROW(cam.ChangeCamera(), MissingReference);
    cam.RemoveExtension(hook);
}

// The camera-change key and the hub's request step the cycle once each; the key may be changed.
TEST_F(Camera, KeyAndRequest) {
    Input::Reset();
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    DrivingCamera& cam = Rig(car);
    Steps(1);
    Input::SetKey("c", true);
    Input::BeginFrame();
    Steps(1);
    EXPECT_EQ(cam.CurrentView(), CameraView::Cinematic);
    Input::BeginFrame();  // held, not pressed again
    Steps(1);
    EXPECT_EQ(cam.CurrentView(), CameraView::Cinematic);
    DashboardInputHub::RequestCameraChange();
    Steps(1);
    EXPECT_EQ(cam.CurrentView(), CameraView::Top);
    // A key changed while playing is the one that counts from then on.
    cam.cameraChangeKey = "v";
    Input::SetKey("c", false);
    Input::BeginFrame();
    Steps(1);
    Input::SetKey("c", true);
    Input::BeginFrame();
    Steps(1);
    EXPECT_EQ(cam.CurrentView(), CameraView::Top);
    Input::SetKey("v", true);
    Input::BeginFrame();
    Steps(1);
    EXPECT_EQ(cam.CurrentView(), CameraView::Orbit);
    Input::Reset();
}

// The chase view follows smoothly and settles behind and above the vehicle by its size; a bank
// behind it that swallows the chase spot pulls the camera in front of the bank, never into it.
TEST_F(Camera, ChaseFollowsAndStaysOutOfTheGround) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    DrivingCamera& cam = Rig(car);
    car.throttleInput = 1;
    Drive(3);
    car.throttleInput = 0;
    car.brakeInput = 1;
    TimeUntil(3, [&] { return car.ForwardSpeed() < 0.3f; });
    car.brakeInput = 0;  // held on at a standstill, the pedal would back the car into the camera
    Drive(3);
    const VehicleBox& box = cam.TargetBox();
    const float length = box.Size().z;
    Vec3 rel = car.Xform().InverseTransformPoint(cam.Xform().Position());
    EXPECT_NEAR(rel.z, box.min.z - cam.chaseDistance - cam.chaseDistancePerLength * length, 0.5f);
    EXPECT_NEAR(rel.y, box.max.y + cam.chaseHeight + cam.chaseHeightPerLength * length, 0.5f);
    EXPECT_GT(glm::dot(cam.Xform().Forward(), car.Xform().Forward()), 0.8f);

    // A bank behind the car, 4 m high, its face 3 m behind: the chase spot is inside it.
    Vec3 p = car.Xform().Position();
    Vec3 back = -car.Xform().Forward();
    SceneObject& bank = Box("Bank", p + back * 13.f + Vec3(0, 2, 0), Vec3(40, 4, 20));
    bank.Xform().SetRotation(car.Xform().Rotation());
    cam.ReAcquireTarget();
    Drive(1);
    Vec3 inBank = bank.Xform().InverseTransformPoint(cam.Xform().Position());
    bool inside = std::fabs(inBank.x) < 20 && std::fabs(inBank.y) < 2 && std::fabs(inBank.z) < 10;
    EXPECT_FALSE(inside) << "camera at " << inBank.x << " " << inBank.y << " " << inBank.z << " in the bank";
    EXPECT_FALSE(Physics::CheckSphere(S(), cam.Xform().Position(), 0.2f));
    EXPECT_GT(cam.Xform().Position().y, cam.clearance * 0.9f);
}

// The views stand back by the vehicle's size: a truck's chase camera sits farther back and higher
// than a car's, behind its rear and above its top, and more so once it carries a load on top.
TEST_F(Camera, ChaseSpotComesFromTheVehiclesSizeAndLoad) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    VehicleController& truck = Car("Truck", Vec3(60, 0.1f, 0), true);
    DrivingCamera& cam = Rig(car);
    Steps(2);
    auto behindAndAbove = [&](VehicleController& v) {
        cam.SetTarget(&v.Xform());
        Steps(1);
        Vec3 rel = v.Xform().InverseTransformPoint(cam.Xform().Position());
        return Vec2(-rel.z, rel.y);
    };
    const Vec2 carSpot = behindAndAbove(car);
    const Vec2 truckSpot = behindAndAbove(truck);
    EXPECT_GT(truckSpot.x, carSpot.x + 2);
    EXPECT_GT(truckSpot.y, carSpot.y);
    EXPECT_GT(truckSpot.x, -cam.TargetBox().min.z + cam.chaseDistance);  // behind the rear
    EXPECT_GT(truckSpot.y, cam.TargetBox().max.y + cam.chaseHeight);     // above the top
    // A load that shows on top of the deck and reaches past the tail (a model, no collider).
    SceneObject& load = S().CreateObject("Load", &truck.Xform());
    load.Xform().SetLocalPosition(Vec3(0, 3, -3.5f));
    load.AddComponent<MeshRenderer>().mesh = Mesh::Make(Mesh::Shape::Box, Vec3(2, 1.5f, 4));
    const Vec2 loadedSpot = behindAndAbove(truck);
    EXPECT_NEAR(cam.TargetBox().max.y, 3.75f, 1e-3f);
    EXPECT_NEAR(cam.TargetBox().min.z, -5.5f, 1e-3f);
    EXPECT_GT(loadedSpot.y, truckSpot.y + 1);
    EXPECT_GT(loadedSpot.x, truckSpot.x + 1);
    // Hidden again, the load no longer counts.
    load.SetActive(false);
    EXPECT_NEAR(behindAndAbove(truck).y, truckSpot.y, 0.05f);
}

// Pull-in: whatever stands between the vehicle and the chase spot puts the camera in front of it
// at once; a trigger volume, the vehicle itself and a body it carries do not; once the obstacle
// is gone the camera eases back out over several frames, never jumping.
TEST_F(Camera, ChasePullsInFrontOfObstaclesAndEasesBackOut) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    DrivingCamera& cam = Rig(car);
    Steps(30);
    auto reach = [&] { return math::Distance(cam.Xform().Position(), cam.TargetCenter()); };
    const float full = reach();
    // A crate riding on the car with a body of its own is the car's load.
    SceneObject& crate = Box("Crate", car.Xform().Position() + Vec3(0, 1.6f, -1.6f), Vec3(1.2f, 0.8f, 1.2f),
                             false, &car.Xform());
    Body(crate, true);
    SceneObject& fog = Box("Fog", car.Xform().Position() + Vec3(0, 2, -4.5f), Vec3(8, 4, 1), true);
    cam.ReAcquireTarget();
    Steps(2);
    EXPECT_NEAR(reach(), full, 0.3f) << "a trigger or the car's own load pulled the camera in";
    fog.SetActive(false);

    SceneObject& wall = Box("Wall", car.Xform().Position() + Vec3(0, 2, -4.5f), Vec3(8, 4, 0.4f));
    Steps(1);
    const float pulled = reach();
    EXPECT_LT(pulled, 4.5f - 0.2f) << "the camera stood in or behind the wall";
    EXPECT_FALSE(Physics::CheckSphere(S(), cam.Xform().Position(), cam.clearance * 0.9f));
    RaycastHit hit;
    const Vec3 from = cam.Xform().Position(), centre = cam.TargetCenter();
    RayFilter seeThrough;
    seeThrough.ignoreBodies = cam.SeeThrough();
    EXPECT_FALSE(Physics::Raycast(S(), from, centre - from, math::Distance(from, centre), hit, seeThrough))
        << "something stands between the camera and the car: " << hit.collider->Object().Name();

    wall.SetActive(false);
    float last = reach();
    float biggestStep = 0;
    int frames = 0;
    for (; frames < 600 && reach() < full - 0.05f; ++frames) {
        Steps(1);
        EXPECT_GE(reach(), last - 1e-3f) << "it pulled in again with nothing in the way";
        biggestStep = std::max(biggestStep, reach() - last);
        last = reach();
    }
    EXPECT_GT(frames, 20) << "it jumped back out";
    EXPECT_LT(frames, 300) << "it never got back out";
    EXPECT_LT(biggestStep, 0.25f * (full - pulled));
}

// Under a low roof that swallows the spot behind and above (a car on a transporter's lower deck),
// the camera drops to a line that is clear instead of huddling against the car.
TEST_F(Camera, ChaseDropsUnderARoof) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    // A deck 2 m up over the car, running 12 m back from its nose.
    Box("Deck", car.Xform().Position() + Vec3(0, 2.1f, -4), Vec3(5, 0.2f, 12));
    DrivingCamera& cam = Rig(car);
    Steps(120);
    const Vec3 at = cam.Xform().Position();
    const Vec3 centre = cam.TargetCenter();
    EXPECT_LT(at.y, car.Xform().Position().y + 2.0f - cam.clearance + 0.05f) << "above the deck";
    EXPECT_GT(math::Distance(at, centre), -cam.TargetBox().min.z + 1) << "pressed against the car";
    EXPECT_FALSE(Physics::CheckSphere(S(), at, 0.2f));
    RaycastHit hit;
    EXPECT_FALSE(
        Physics::Raycast(S(), at, centre - at, math::Distance(at, centre), hit, {.ignoreBody = car.Body()}));
}

// A new target is taken up at once: the camera jumps behind it.
TEST_F(Camera, ReAcquiresANewTarget) {
    Ground();
    VehicleController& a = Car("A", Vec3(0, 0.1f, 0));
    VehicleController& b = Car("B", Vec3(100, 0.1f, 0));
    DrivingCamera& cam = Rig(a);
    Steps(2);
    cam.playerCar = &b.Xform();
    cam.ReAcquireTarget();
    EXPECT_EQ(cam.TargetController(), &b);
    EXPECT_LT(math::Distance(cam.Xform().Position(), b.Xform().Position()), 10);
}

}  // namespace ah::test

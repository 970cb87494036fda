#include "VehicleFixture.h"
#include "platform/input/Input.h"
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

// The camera-change key and the hub's request step the cycle once each.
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
    Input::Reset();
}

// The chase view follows smoothly, settles behind the vehicle, and never ends up inside a
// hillside behind it.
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
    Vec3 rel = car.Xform().InverseTransformPoint(cam.Xform().Position());
    EXPECT_NEAR(rel.z, -cam.chaseDistance, 0.5f);
    EXPECT_NEAR(rel.y, cam.chaseHeight, 0.5f);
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
    EXPECT_GT(cam.Xform().Position().y, cam.groundClearance * 0.9f);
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

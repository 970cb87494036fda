// The on-foot driver of a driving level, played as a player does: the stick, the keys and the
// gamepad walk the driver; the pause menu gives the stick back; the parked truck answers no
// control until the driver has boarded it; the destination arrow shows in the on-foot view.
#include "PlayRig.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"

namespace ah::test {
namespace {

class OnFootPlayTest : public PlayRig {
  protected:
    Vec3 At(const std::string& path) { return Find(path)->Xform().Position(); }
    /// How far the driver walks in `seconds` while `hold` is applied (and released after).
    float Walked(const std::function<void(bool)>& hold, float seconds = 1) {
        Vec3 from = At("/Driver");
        hold(true);
        Frames(static_cast<int>(seconds * 60));
        hold(false);
        Frames(2);
        return FlatDistance(from, At("/Driver"));
    }
    void HoldStick(bool on) {
        if (on)
            Do({{"cmd", "input"}, {"joystick", {0, 0.5}}});
        else
            Do({{"cmd", "input"}, {"joystick", nullptr}});
    }

    /// Where the first corner of `o`'s drawn boxes that `camera` does not show lies, described;
    /// empty when every corner is inside its view at the given width:height and below the strip
    /// across the top of the screen that the countdown and the ad banner cover (its upper 15 %).
    static std::string OutOfView(const SceneObject& o, const Camera& camera, float aspect) {
        const float up = std::tan(glm::radians(camera.fieldOfView / 2)), side = up * aspect, top = 0.7f * up;
        std::string out;
        o.ForEachComponentInChildren<MeshRenderer>([&](const MeshRenderer& r) {
            if (!r.mesh || !out.empty()) return;
            const Mat4 world = r.Xform().LocalToWorld();
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 local(corner & 1 ? r.mesh->boundsMax.x : r.mesh->boundsMin.x,
                                 corner & 2 ? r.mesh->boundsMax.y : r.mesh->boundsMin.y,
                                 corner & 4 ? r.mesh->boundsMax.z : r.mesh->boundsMin.z);
                const Vec3 seen = camera.Xform().InverseTransformPoint(Vec3(world * Vec4(local, 1)));
                if (seen.z > camera.nearClipPlane && seen.y <= top * seen.z && seen.y >= -up * seen.z &&
                    std::fabs(seen.x) <= side * seen.z)
                    continue;
                out = r.Object().Path() + " at " + std::to_string(seen.x) + " " + std::to_string(seen.y) +
                      " " + std::to_string(seen.z) + " from the camera";
                return;
            }
        });
        return out;
    }
};

// While the driver walks to the truck, the on-foot camera shows the whole destination arrow, over
// the driver's head and not inside it, clear of the top of the HUD, at the narrowest screen the
// game supports (4:3).
TEST_F(OnFootPlayTest, TheArrowShowsOverTheWalkingDriver) {
    StartLevel(0, 2);
    ConfirmObjective();
    ASSERT_TRUE(Active("/DriverCam"));
    const Camera* camera = Find("/DriverCam")->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    const SceneObject* arrow = Find("/PointerArrow");
    ASSERT_NE(arrow, nullptr);
    int looks = 0;
    std::string fault;
    auto look = [&] {
        const Vec3 head = At("/Driver/Body/Head");
        ++looks;
        if (!fault.empty()) return;
        fault = OutOfView(*arrow, *camera, 4.f / 3);
        if (fault.empty() && At("/PointerArrow").y < head.y + 0.2f)
            fault = "the arrow is in the driver's head";
        if (!fault.empty()) fault = "after " + std::to_string(looks) + " looks: " + fault;
    };
    Frames(10);
    look();
    ASSERT_TRUE(WalkDriver(At("/Vehicles/Truck0/BoardingZone"), [&] {
        if (!Active("/Driver")) return true;
        look();
        return false;
    })) << "the driver never reached the truck";
    EXPECT_GT(looks, 20);
    EXPECT_EQ(fault, "");
}

// Whichever way the player leaves the pause panel, a walking driver can walk on.
TEST_F(OnFootPlayTest, BackFromThePauseMenuTheDriverWalksAgain) {
    for (const char* back : {"/Canvas/PausePanel/Resume", "/Canvas/PausePanel/Tilt"}) {
        SCOPED_TRACE(back);
        StartLevel(0, 2);
        ConfirmObjective();
        ASSERT_TRUE(Active("/Canvas/OnFootControls/MoveStick"));
        EXPECT_GT(Walked([&](bool on) { HoldStick(on); }), 1.f);

        ASSERT_TRUE(Click("/Canvas/PauseBtn"));
        EXPECT_FALSE(Active("/Canvas/OnFootControls/MoveStick"));
        ASSERT_TRUE(Click(back));
        EXPECT_FALSE(Active("/Canvas/PausePanel"));
        EXPECT_TRUE(Active("/Canvas/OnFootControls/MoveStick")) << "the stick is back";
        EXPECT_GT(Walked([&](bool on) { HoldStick(on); }), 1.f);

        // A second pause and resume: still there.
        ASSERT_TRUE(Click("/Canvas/PauseBtn"));
        ASSERT_TRUE(Click("/Canvas/PausePanel/Resume"));
        EXPECT_TRUE(Active("/Canvas/OnFootControls/MoveStick"));
    }
}

// Keys and the gamepad's left stick walk the driver and never drive the parked truck; once the
// driver has boarded, the same keys drive the truck.
TEST_F(OnFootPlayTest, KeysAndPadWalkTheDriverAndDriveTheTruckOnlyOnceAboard) {
    StartLevel(0, 2);
    ConfirmObjective();
    ASSERT_TRUE(Active("/Driver"));
    const Vec3 parked = At("/Vehicles/Truck0");
    EXPECT_GT(Walked([](bool on) { Input::SetKey("w", on); }), 2.f) << "W walks";
    EXPECT_GT(Walked([](bool on) { Input::SetKey("up", on); }), 2.f) << "the arrow walks";
    EXPECT_GT(Walked([](bool on) {
                  Input::SetPadConnected(true);
                  Input::SetPadAxis(PadAxis::LeftY, on ? 0.8f : 0.f);
              }),
              2.f)
        << "the left stick walks";
    // The throttle and steering keys, held while walking, reach no vehicle.
    Input::SetKey("up", true);
    Input::SetKey("left", true);
    Input::SetPadAxis(PadAxis::TriggerRight, 1);
    Frames(120);
    Input::Reset();
    Frames(2);
    EXPECT_LT(FlatDistance(parked, At("/Vehicles/Truck0")), 0.05f) << "the parked truck stayed put";

    Vec3 zone = At("/Vehicles/Truck0/BoardingZone");
    ASSERT_TRUE(WalkDriver(zone, [&] { return !Active("/Driver"); })) << "the driver never reached the truck";
    for (int i = 0; i < 300 && !Active("/DrivingCam"); ++i) Frames(1);
    ASSERT_TRUE(Active("/DrivingCam"));
    const Vec3 boarded = At("/Vehicles/Truck0");
    Input::SetKey("w", true);
    Frames(180);
    Input::SetKey("w", false);
    EXPECT_GT(FlatDistance(boarded, At("/Vehicles/Truck0")), 3.f) << "aboard, the keys drive the truck";
}

}  // namespace
}  // namespace ah::test

// The on-foot driver of a driving level, played as a player does: the stick, the keys and the
// gamepad walk the driver; the pause menu gives the stick back; and the parked truck answers no
// control until the driver has boarded it.
#include "PlayRig.h"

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
};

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

// The harbour's first driving level played by inputs alone: the driver walks to the truck, boards
// it, and the truck is driven off the quay, up the stern ramp and into the ship's garage, where
// the park point completes the level.
#include "PlayRig.h"

namespace ah::test {
namespace {

using HarbourDriveTest = PlayRig;

TEST_F(HarbourDriveTest, TheTruckDrivesUpTheSternRampIntoTheShipAndWins) {
    StartLevel(1, 2);
    ConfirmObjective();
    ASSERT_TRUE(Active("/Driver"));
    SceneObject& truck = *Find("/Vehicles/Truck0");
    SceneObject& zone = *Find("/Vehicles/Truck0/BoardingZone");
    EXPECT_TRUE(WalkDriver(zone.Xform().Position(), [&] { return !Active("/Driver"); }))
        << "the driver never reached the boarding zone";
    // The fade hands the truck over.
    for (int i = 0; i < 300 && !Active("/DrivingCam"); ++i) Frames(1);
    ASSERT_TRUE(Active("/DrivingCam"));
    Frames(90);

    // Between the warehouses, onto the harbour road, over the ramp, through both doors.
    const std::vector<Vec3> route{{435, 0, -112}, {462, 0, -85}, {462, 0, -12}, {482, 0, 0},
                                  {505, 0, 0},    {530, 0, 0},   {552, 0, 0}};
    float highestOnRamp = -10;
    bool won = Drive(
        route, 18, 6,
        [&] {
            Vec3 p = truck.Xform().Position();
            if (p.x > 510 && p.x < 530) highestOnRamp = std::max(highestOnRamp, p.y);
            return Active("/Canvas/GameCompletePanel");
        },
        120);
    if (!won) {
        // Let the bar fill if the truck stands in the point.
        for (int i = 0; i < 40 && !Active("/Canvas/GameCompletePanel"); ++i) Frames(15);
    }
    EXPECT_TRUE(Active("/Canvas/GameCompletePanel"))
        << "the truck stopped at " << truck.Xform().Position().x << ", " << truck.Xform().Position().y << ", "
        << truck.Xform().Position().z;
    EXPECT_GT(truck.Xform().Position().x, 535) << "it is on board";
    EXPECT_GT(highestOnRamp, 0.2f) << "it climbed the ramp";
    EXPECT_FALSE(Active("/Canvas/GameOverPanel"));
    EXPECT_FALSE(Active("/Canvas/TimeUpPanel"));
}

}  // namespace
}  // namespace ah::test

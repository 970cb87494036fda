// The harbour's first driving level played by inputs alone: the driver walks to the truck, boards
// it, and the truck is driven off the quay, up the stern ramp and into the ship's garage, where
// the park point completes the level.
#include "PlayRig.h"

namespace ah::test {
namespace {

class HarbourDriveTest : public PlayRig {
  protected:
    /// Start the harbour's first driving level and put the player in the truck, on foot as a
    /// player boards it.
    SceneObject& BoardTruck() {
        StartLevel(1, 2);
        ConfirmObjective();
        WalkDriver(Find("/Vehicles/Truck0/BoardingZone")->Xform().Position(),
                   [&] { return !Active("/Driver"); });
        for (int i = 0; i < 300 && !Active("/DrivingCam"); ++i) Frames(1);
        EXPECT_TRUE(Active("/DrivingCam")) << "the driver never boarded";
        Frames(90);
        return *Find("/Vehicles/Truck0");
    }
};

TEST_F(HarbourDriveTest, TheTruckDrivesUpTheSternRampIntoTheShipAndWins) {
    SceneObject& truck = BoardTruck();
    ASSERT_FALSE(HasFailure());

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

// Driven at the land's open ends, the truck meets a wall: the quay's north and south ends and the
// city's east side beside the quay. It stays on the ground and the level goes on.
TEST_F(HarbourDriveTest, TheLandEndsInWallsNotInAFall) {
    struct Run {
        const char* where;
        std::vector<Vec3> route;
        std::function<bool(Vec3)> beyond;  // past the wall line
    };
    const Run runs[] = {
        {"north of the quay",
         {{432, 0, -100}, {462, 0, -10}, {462, 0, 150}, {462, 0, 260}},
         [](Vec3 p) { return p.z > 202 && p.x > 401; }},
        {"south of the quay",
         {{440, 0, -190}, {440, 0, -260}},
         [](Vec3 p) { return p.z < -202 && p.x > 401; }},
        {"east of the city, north of the quay",
         {{430, 0, -100}, {380, 0, -60}, {380, 0, 300}, {440, 0, 300}},
         [](Vec3 p) { return p.x > 402 && p.z > 202; }},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.where);
        SceneObject& truck = BoardTruck();
        ASSERT_FALSE(HasFatalFailure());
        float lowest = 10;
        bool passed = false;
        Drive(
            run.route, 25, 6,
            [&] {
                Vec3 p = truck.Xform().Position();
                lowest = std::min(lowest, p.y);
                passed = passed || run.beyond(p);
                return false;
            },
            100);
        EXPECT_GT(lowest, -1.f) << "it fell off the land";
        EXPECT_FALSE(passed) << "it got past the wall, at " << truck.Xform().Position().x << ", "
                             << truck.Xform().Position().z;
        EXPECT_FALSE(Active("/Canvas/GameOverPanel"));
    }
}

// Should a vehicle still get below the world, it is put back where it can drive on: at its reset
// point, or, when that point lies over nothing, at the spot its stage put it on.
TEST_F(HarbourDriveTest, AVehicleBelowTheWorldComesBack) {
    SceneObject& truck = BoardTruck();
    ASSERT_FALSE(HasFailure());
    const std::string path = truck.Path();
    auto resetPoint = [&](const char* field) {
        return Do(
            {{"cmd", "get"}, {"path", path}, {"component", "VehicleResetPoint"}, {"field", field}})["value"];
    };
    const Json start = resetPoint("PreviousPositionOfCar");
    struct Case {
        const char* what;
        Json resetAt;  // null: the point as it is
    };
    for (const Case& c :
         {Case{"reset point on the quay", nullptr}, Case{"reset point over the void", {440, 1, 330}}}) {
        SCOPED_TRACE(c.what);
        if (!c.resetAt.is_null())
            Do({{"cmd", "set"},
                {"path", path},
                {"component", "VehicleResetPoint"},
                {"field", "PreviousPositionOfCar"},
                {"value", c.resetAt}});
        Do({{"cmd", "teleport"}, {"path", path}, {"position", {440, -30, 330}}});  // a fall's end
        Frames(5);
        Vec3 p = truck.Xform().Position();
        EXPECT_GT(p.y, -1.f);
        EXPECT_NEAR(p.x, start[0].get<float>(), 2.f);
        EXPECT_NEAR(p.z, start[2].get<float>(), 2.f);
        Frames(120);
        EXPECT_GT(truck.Xform().Position().y, -1.f) << "it stays up";
        EXPECT_FALSE(Active("/Canvas/GameOverPanel"));
    }
}

}  // namespace
}  // namespace ah::test

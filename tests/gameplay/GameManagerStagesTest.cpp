// The stage machine of each level kind, from the level start to completion by park reports,
// and the staging of loading and unloading levels.
#include "LevelRunFixture.h"

namespace ah::gameplay_test {
namespace {

using Stages = LevelRunFixture;

// Both overloads unwrap the reference with Value(), so an object and a marker transform can be
// compared in one expression. Positions are compared for exact equality, while rotations go
// through SameRotation.
Vec3 At(const Ref<Transform>& t) {
    return t.Value().Position();
}
Vec3 At(const Ref<SceneObject>& o) {
    return o.Value().Xform().Position();
}
/// Same orientation (world rotations come out of the hierarchy with rounding).
bool SameRotation(Quat a, Quat b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // abs is needed because q and -q are the same rotation. The limit allows about half a degree:
    // neighbouring spots 10 degrees apart give cos(5°) = 0.996, which is rejected.
    return std::abs(glm::dot(a, b)) > 1 - 1e-5f;
}

TEST_F(Stages, LoadingLevelHandsCarsOverFromTheLastPlaceAndCompletes) {
    Build({.mode = 0, .level = 4, .entry = 2});  // level 4: second car and park point sets
    Frames(1);
    DummyTruckController& dummy = *dummies[0];
    // Loading levels count down: the entry of 2 is the starting value, each park report takes one
    // off, and 0 completes the level.
    EXPECT_EQ(gm->Points, 2);
    EXPECT_TRUE(Active(gm->DummyTruckObject[0]));
    EXPECT_FALSE(Active(gm->DummyTruckObject[1]));
    EXPECT_EQ(At(gm->DummyTruckObject[0]), At(gm->DummyTruckLoadPos[1]));  // entry N uses spot N - 1
    // The working array holds the container's places themselves.
    EXPECT_EQ(gm->LoadCarStartPositions[0].Get(), &gm->LoadLevelPos[1]->GetChild(0));
    EXPECT_EQ(gm->LoadCarStartPositions[1].Get(), &gm->LoadLevelPos[1]->GetChild(1));
    // Car 2 stands at the last place and is the player's vehicle.
    EXPECT_EQ(ActiveIndices(cars->CarsNew), std::vector<int>{1});
    // The car in play has index Points - 1, so with 2 left it is index 1 at place 1, and after one
    // park index 0 at place 0.
    EXPECT_EQ(At(cars->CarsNew[1]), At(gm->LoadCarStartPositions[1]));
    EXPECT_EQ(camera->playerCar.Get(), &cars->CarsNew[1]->Xform());
    // LevelsForArrows is indexed by level - 1. The fixture builds the guide's children hidden, so
    // an active child 1 can only come from the staging.
    EXPECT_TRUE(gm->LevelsForArrows[3]->Xform().GetChild(1).Object().ActiveSelf());
    EXPECT_EQ(ActiveIndices(dummy.ParkPointsNew), std::vector<int>{1});
    EXPECT_EQ(ActiveIndices(dummy.Planes), std::vector<int>{1});  // plane 2 for car numbers up to 3
    // The transporter shows its carried cars from index Points on. With 2 left that is only index
    // 2, the spare the fixture adds; after one park index 1 joins it.
    EXPECT_EQ(ActiveIndices(dummy.DummyCarsNew), (std::vector<int>{2}));

    Park();
    EXPECT_EQ(gm->Points, 1);
    EXPECT_FALSE(gm->LevelsForArrows[3]->Xform().GetChild(1).Object().ActiveSelf());
    EXPECT_EQ(ActiveIndices(cars->CarsNew), std::vector<int>{0});
    EXPECT_EQ(At(cars->CarsNew[0]), At(gm->LoadCarStartPositions[0]));
    EXPECT_EQ(ActiveIndices(dummy.DummyCarsNew), (std::vector<int>{1, 2}));
    EXPECT_FALSE(Active(gm->GameCompletePanel));

    Park();
    EXPECT_EQ(gm->Points, 0);
    EXPECT_FALSE(gm->LevelsForArrows[3]->Xform().GetChild(0).Object().ActiveSelf());
    EXPECT_TRUE(Active(gm->GameCompletePanel));
    EXPECT_TRUE(gm->IsCompleted);
    // Completion also freezes game time, which is why Build has to put the time scale back before
    // another run.
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(Stages, LoadingPlaneSwitchesAtTheFourthCarDown) {
    Build({.mode = 0, .level = 7, .entry = 5, .carsPerSet = 5});  // level 7: first sets
    Frames(1);
    DummyTruckController& dummy = *dummies[0];
    std::vector<int> planeByCar;  // the plane (1-based) active while car k is driven, k = 5 .. 1
    std::vector<int> carShown;
    // Plane and car are read before Park(), because the report moves the stage on to the next car.
    // The fifth pass parks the last car and completes the level.
    for (int k = 5; k >= 1; --k) {
        planeByCar.push_back(ActiveIndices(dummy.Planes).at(0) + 1);
        carShown.push_back(ActiveIndices(cars->Cars).at(0) + 1);
        Park();
    }
    // In driving order, cars 5 and 4 use plane 1, and cars 3, 2 and 1 use plane 2.
    EXPECT_EQ(planeByCar, (std::vector<int>{1, 1, 2, 2, 2}));
    EXPECT_EQ(carShown, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(Log::Contains("BelowCall"));
    EXPECT_TRUE(Active(gm->GameCompletePanel));
}

TEST_F(Stages, UnloadingLevelOpensPlacesInChildOrderAndCountsUp) {
    // One extra place makes three children in the unload container against two in the loading one,
    // and four entries in the working array. That leaves index 2 to show where the copying stops.
    Build({.mode = 0, .level = 6, .entry = 2, .carsPerSet = 2, .unloadExtraPlaces = 1});
    Frames(1);
    DummyTruckController& dummy = *dummies[0];
    // Unloading runs the other way from loading: Points starts at 0 and completion comes when it
    // reaches the entry, here 2.
    EXPECT_EQ(gm->Points, 0);
    EXPECT_EQ(At(gm->DummyTruckObject[0]), At(gm->DummyTruckUnloadPos[1]));
    EXPECT_TRUE(gm->UnloadLevelPos[1]->Object().ActiveSelf());
    // Only as many places as the paired loading container has children are copied.
    EXPECT_EQ(gm->LoadCarStartPositions[0].Get(), &gm->UnloadLevelPos[1]->GetChild(0));
    EXPECT_EQ(gm->LoadCarStartPositions[1].Get(), &gm->UnloadLevelPos[1]->GetChild(1));
    EXPECT_EQ(gm->LoadCarStartPositions[2]->Name(), "WorkingPlace2");
    // The fixture hides the places of unload containers, so an active place was opened by the
    // staging. Place 1 must stay shut until the first car is parked.
    EXPECT_TRUE(Active(gm->LoadCarStartPositions[0]));
    EXPECT_FALSE(Active(gm->LoadCarStartPositions[1]));
    EXPECT_EQ(ActiveIndices(cars->CarsNew), std::vector<int>{0});
    // The first index of UnloadLevelStartPoints is the equipped truck, the second is the car.
    EXPECT_EQ(At(cars->CarsNew[0]), At(gm->UnloadLevelStartPoints[0][0]));
    EXPECT_TRUE(Log::Contains("0: Points"));
    // Carried car 0 is missing from the transporter because it is the one now being driven; 1 and
    // 2 are still aboard.
    EXPECT_EQ(ActiveIndices(dummy.DummyCarsNew), (std::vector<int>{1, 2}));

    Park();
    EXPECT_EQ(gm->Points, 1);
    EXPECT_FALSE(gm->LevelsForArrows[5]->Xform().GetChild(0).Object().ActiveSelf());
    EXPECT_TRUE(Active(gm->LoadCarStartPositions[1]));
    EXPECT_EQ(ActiveIndices(cars->CarsNew), std::vector<int>{1});
    EXPECT_EQ(At(cars->CarsNew[1]), At(gm->UnloadLevelStartPoints[0][1]));
    EXPECT_TRUE(Log::Contains("1: Points"));

    Park();
    EXPECT_EQ(gm->Points, 2);
    EXPECT_TRUE(Active(gm->GameCompletePanel));
}

TEST_F(Stages, UnloadingPlaneSwitchesFromTheFourthStageAndUsesTheEquippedTrucksSpots) {
    // Equipping truck 1 must change three things together: the visible dummy transporter, the
    // controller that is staged and the row of start points.
    Build({.mode = 0, .level = 9, .entry = 4, .carsPerSet = 4, .equipped = 1});
    Frames(1);
    EXPECT_TRUE(Active(gm->DummyTruckObject[1]));
    EXPECT_FALSE(Active(gm->DummyTruckObject[0]));
    DummyTruckController& dummy = *dummies[1];
    std::vector<int> planes;
    for (int car = 1; car <= 4; ++car) {
        planes.push_back(ActiveIndices(dummy.Planes).at(0) + 1);
        // Only the car of the current stage is checked, before Park() moves on to the next one.
        EXPECT_EQ(At(cars->Cars[car - 1]), At(gm->UnloadLevelStartPoints[1][car - 1])) << car;
        Park();
    }
    // Cars 1 to 3 use plane 2 and car 4 uses plane 1, the same split by car number as on loading
    // levels, met in the opposite order.
    EXPECT_EQ(planes, (std::vector<int>{2, 2, 2, 1}));
    EXPECT_TRUE(Active(gm->GameCompletePanel));
}

TEST_F(Stages, DrivingLevelPutsTruckAndDriverAtTheLevelsSpotUntilTheCounterEnds) {
    Build({.mode = 0, .level = 11, .entry = 2});  // spot index 11 / 3 = 3
    Frames(1);
    EXPECT_TRUE(Active(gm->trucks[0]));
    EXPECT_TRUE(Active(gm->hornTruckBtn));
    // The division drops the remainder, so level 11 gives 3 and level 20 would give 6, the last of
    // the seven spots the fixture builds.
    EXPECT_EQ(At(gm->trucks[0]), At(gm->TruckLevelStartPos[3]));
    EXPECT_EQ(At(gm->driver), At(gm->DriverPositions[3]));
    // Spot 3 stands at x = 30 and is therefore turned 30 degrees about y, so a truck that was
    // moved but not turned would fail here.
    EXPECT_TRUE(SameRotation(gm->trucks[0]->Xform().Rotation(), gm->TruckLevelStartPos[3]->Rotation()));
    EXPECT_EQ(ActiveIndices(gm->TruckParkPoints), std::vector<int>{3});
    EXPECT_EQ(camera->playerCar.Get(), &gm->trucks[0]->Xform());
    Park();
    // The entry of 2 asks for two park reports, so the first must not complete the level.
    EXPECT_FALSE(Active(gm->GameCompletePanel));
    Park();
    EXPECT_TRUE(Active(gm->GameCompletePanel));
}

TEST_F(Stages, HarbourDrivingLevelSixUsesSpotOne) {
    Build({.mode = 1, .level = 6, .entry = 1});
    Frames(1);
    // The harbour does not share the truck mode's index rule: 6 / 3 would give spot 2, but level 6
    // belongs at spot 1.
    EXPECT_EQ(At(gm->trucks[0]), At(gm->truckLevelStarPosMode2[1]));
    EXPECT_EQ(At(gm->driver), At(gm->driverPosMode2[1]));
    EXPECT_EQ(ActiveIndices(gm->truckParkPointMode2), std::vector<int>{1});
    EXPECT_TRUE(Active(gm->coinsBarImg->Object()));
    EXPECT_EQ(gm->levelNoTxt->text, "Level 6");
    Park();
    EXPECT_TRUE(Active(gm->GameCompletePanel));
}

TEST_F(Stages, ShipLevelHandsTheShipToThePlayerAndCompletesOnOnePark) {
    Build({.mode = 1, .level = 4, .entry = 1});
    Frames(1);
    EXPECT_FALSE(Active(gm->dummyShip));
    EXPECT_TRUE(Active(gm->hornTruckBtn));
    // The fixture builds the real ship and its parking object hidden, so both being active shows
    // that the staging swapped the scenery ship for the player's.
    EXPECT_TRUE(Active(gm->realShip));
    EXPECT_TRUE(Active(gm->shipParkingObject));
    EXPECT_EQ(camera->playerCar.Get(), &gm->realShip->Xform());
    // The lens is the grandchild of the driving camera object, so this also checks that the level
    // reaches it through that chain.
    EXPECT_EQ(lens->farClipPlane, 1400);
    EXPECT_EQ(gm->Points, 1);
    Park();
    EXPECT_TRUE(Active(gm->GameCompletePanel));
}

TEST_F(Stages, HarbourLoadingLevelFiveMovesTheSceneryShipAndUsesTheSecondCarSet) {
    Build({.mode = 1, .level = 5, .entry = 2});
    Frames(1);
    EXPECT_EQ(At(gm->dummyShip), At(gm->dummyShipPos));
    // The target spot is at x = 30 and so turned 30 degrees; the scenery ship has to take over the
    // rotation as well as the position.
    EXPECT_TRUE(SameRotation(gm->dummyShip->Xform().Rotation(), gm->dummyShipPos->Rotation()));
    EXPECT_TRUE(Log::Contains("AboveCall"));
    EXPECT_EQ(ActiveIndices(cars->CarsNew), std::vector<int>{1});
    EXPECT_TRUE(gm->LevelsForArrowsMode2[4]->Xform().GetChild(1).Object().ActiveSelf());
    EXPECT_EQ(At(gm->DummyTruckObject[0]), At(gm->dummyTruckLoadPosMode2[1]));
    EXPECT_EQ(gm->LoadCarStartPositions[0].Get(), &gm->loadLevelPosMode2[1]->GetChild(0));
}

TEST_F(Stages, LateLoadingLevelsHaveFixedTransporterSpots) {
    for (int level : {16, 19}) {
        SCOPED_TRACE(level);
        Build({.mode = 0, .level = level, .entry = 2});
        Frames(1);
        // With an entry of 2 the usual rule, entry - 1, would give spot 1. Expecting 5 and 6 shows
        // that the car count plays no part on these levels.
        EXPECT_EQ(At(gm->DummyTruckObject[0]), At(gm->DummyTruckLoadPos[level == 16 ? 5 : 6]));
    }
}

TEST_F(Stages, ALevelWithNothingToParkCompletesDuringItsStart) {
    struct Case {
        int mode, level;
    };
    // Loading levels 1 to 13 pick the transporter spot by the car count, so a count of 0 only
    // stages on 16 and 19, whose spots are fixed.
    for (Case c : {Case{0, 16}, Case{0, 2}, Case{0, 3}, Case{1, 4}, Case{1, 7}}) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.level);
        // An entry of 0 fills the point arrays of both modes. The containers still get at least
        // one place, so the staging has something to read.
        Build({.mode = c.mode, .level = c.level, .entry = 0});
        Frames(1);
        EXPECT_TRUE(Active(gm->GameCompletePanel));
        EXPECT_TRUE(gm->IsCompleted);
    }
}

TEST_F(Stages, NonMatchingLevelsLeaveStagingAlone) {
    Build({.mode = 0, .level = 2, .entry = 1});  // driving: no dummy transporter, no places
    Frames(1);
    EXPECT_FALSE(Active(gm->DummyTruckObject[0]));
    // Each working place keeps its fixture name until the staging replaces the reference, so the
    // names show that nothing was copied.
    for (int i = 0; i < gm->LoadCarStartPositions.Length(); ++i)
        EXPECT_EQ(gm->LoadCarStartPositions[i]->Name(), "WorkingPlace" + std::to_string(i));
    // The staging steps are called directly to show that they check the level themselves and do
    // not depend on the caller to skip them.
    gm->SetLoadLevelPos();
    gm->SetLoadDummyTruckPosition();
    EXPECT_FALSE(Active(gm->DummyTruckObject[0]));
    EXPECT_EQ(gm->LoadCarStartPositions[0]->Name(), "WorkingPlace0");
}

}  // namespace
}  // namespace ah::gameplay_test

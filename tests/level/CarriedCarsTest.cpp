// Dummy transporter: car set, park point set and plane choice; the drivable truck's carried group.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "level/DummyTruckController.h"
#include "level/DummyTruckLanding.h"
#include "level/TruckInsideDummyCar.h"
#include "platform/physics/MeshCollider.h"

using namespace ah;
using namespace ah::test;

namespace {

// Checks what a dummy transporter shows for a stored mode and level, which carried group the
// drivable truck shows, and how the falling transporter comes to rest. The store links test and
// component: SetLevel writes the mode and level, and the component reads them when its object is
// enabled. A test therefore stores the level before Play(), or switches the object off and on
// around a change. The setters are then called directly and the active flags of the sets are
// compared. Only the landing test depends on bodies moving under physics.
class CarriedCarsTest : public LevelFixture {
  protected:
    Array<Ref<SceneObject>> MakeSet(const std::string& name, int n, SceneObject& parent) {
        Array<Ref<SceneObject>> set;
        for (int i = 0; i < n; ++i) set.Add(Make(name + std::to_string(i), &parent));
        return set;
    }
    static std::vector<bool> Active(const Array<Ref<SceneObject>>& set) {
        std::vector<bool> out;
        for (auto& o : set) out.push_back(o->ActiveSelf());
        return out;
    }
    /// A dummy transporter with five cars and three park points per set and three planes.
    DummyTruckController& MakeDummyTruck(int mode, int level) {
        SetLevel(mode, level);
        SceneObject& truck = Make("DummyTruck");
        auto& d = truck.AddComponent<DummyTruckController>();
        d.DummyCars = MakeSet("Car", 5, truck);
        d.DummyCarsNew = MakeSet("CarNew", 5, truck);
        d.ParkPoints = MakeSet("Park", 3, truck);
        d.ParkPointsNew = MakeSet("ParkNew", 3, truck);
        d.Planes = MakeSet("Plane", 3, truck);
        // Park points start hidden, so one found active later was switched on by SetParkingPoint.
        // Cars and planes need no such reset, because their setters also hide what is not wanted.
        for (auto* set : {&d.ParkPoints, &d.ParkPointsNew})
            for (auto& p : *set) p->SetActive(false);
        return d;
    }
};

TEST_F(CarriedCarsTest, LevelPicksTheCarSetAndTheParkPointSet) {
    struct Case {
        int mode, level;
        bool newCars, newParkPoints;
        const char* line;
    };
    // Cars and park points are chosen separately: mode 0 level 3 takes the new cars but the old
    // park points. The logged word follows the car choice in each row.
    const Case cases[] = {
        {0, 7, false, false, "Below"}, {0, 10, true, true, "Above"}, {1, 10, true, true, "Above"},
        {1, 5, false, false, "Below"}, {1, 1, true, true, "Above"},  {0, 3, true, false, "Above"},
    };
    auto& d = MakeDummyTruck(0, 1);
    // Switched off before Play(), so the first enable happens inside the loop, after that row's
    // level has been stored.
    d.Object().SetActive(false);
    Play();
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        SetLevel(c.mode, c.level);
        d.Object().SetActive(true);  // the level is read each time the transporter is enabled
        EXPECT_EQ(d.levelNo, c.level);
        // Clears what the previous row left on. SetParkingPoint never hides a point, so a leftover
        // one would make the checks below meaningless.
        for (auto* set : {&d.DummyCars, &d.DummyCarsNew, &d.ParkPoints, &d.ParkPointsNew})
            for (auto& o : *set) o->SetActive(false);
        Log::Clear();
        d.SetDummyCar(0);
        EXPECT_TRUE(Log::Contains(c.line));
        EXPECT_EQ(Active(c.newCars ? d.DummyCarsNew : d.DummyCars), std::vector<bool>(5, true));
        EXPECT_EQ(Active(c.newCars ? d.DummyCars : d.DummyCarsNew), std::vector<bool>(5, false));
        d.SetParkingPoint(1);
        EXPECT_TRUE((c.newParkPoints ? d.ParkPointsNew : d.ParkPoints)[0]->ActiveSelf());
        EXPECT_FALSE((c.newParkPoints ? d.ParkPoints : d.ParkPointsNew)[0]->ActiveSelf());
        // Off again, so that the next row's SetActive(true) is a real change and triggers a new
        // read of the level.
        d.Object().SetActive(false);
    }
}

TEST_F(CarriedCarsTest, CarsFromTheIndexOnPlanesExactlyOneParkPointsAccumulate) {
    auto& d = MakeDummyTruck(0, 7);
    Play();
    // The argument is the zero-based index of the first car to show: 2 leaves cars 2, 3 and 4.
    // With 5, one past the last car, all are hidden and nothing is thrown.
    d.SetDummyCar(2);
    EXPECT_EQ(Active(d.DummyCars), (std::vector<bool>{false, false, true, true, true}));
    d.SetDummyCar(5);
    EXPECT_EQ(Active(d.DummyCars), std::vector<bool>(5, false));

    // Planes are numbered from 1, so 2 shows index 1. The next call hides it again before index 2
    // is left alone.
    d.SetPlane(2);
    EXPECT_EQ(Active(d.Planes), (std::vector<bool>{false, true, false}));
    d.SetPlane(3);
    EXPECT_EQ(Active(d.Planes), (std::vector<bool>{false, false, true}));

    // Park points also count from 1, but earlier ones stay on: 3 then 2 leaves indices 2 and 1
    // active and index 0 hidden.
    d.SetParkingPoint(3);
    d.SetParkingPoint(2);
    EXPECT_EQ(Active(d.ParkPoints), (std::vector<bool>{false, true, true}));
}

TEST_F(CarriedCarsTest, IndexOutsideTheArraysStopsOnlyThatCall) {
    auto& d = MakeDummyTruck(0, 7);
    Play();
    d.SetPlane(1);
    EXPECT_THROW(d.SetPlane(4), MissingReference);  // the frame loop logs it and goes on
    // The failed call is not without effect: plane 0, shown by SetPlane(1), is now hidden too,
    // since the planes are switched off before the bad index is used.
    EXPECT_EQ(Active(d.Planes), std::vector<bool>(3, false));
    // Number 0 would mean index -1, which is refused just like a number past the end.
    EXPECT_THROW(d.SetParkingPoint(0), MissingReference);
}

TEST_F(CarriedCarsTest, DrivableTruckShowsTheGroupOfItsLevelEachTimeItIsEnabled) {
    struct Case {
        int mode, level, shown;
    };
    // The last number is the index of the group that must be visible; with two groups, 1 - shown
    // is the one that must be hidden.
    const Case cases[] = {{0, 11, 1}, {0, 8, 0}, {1, 2, 1}, {1, 6, 0}, {0, 20, 1}};
    SceneObject& truck = Make("Truck");
    auto& t = truck.AddComponent<TruckInsideDummyCar>();
    t.DummyCarParent = MakeSet("Group", 2, truck);
    truck.SetActive(false);
    Play();
    for (const Case& c : cases) {
        SetLevel(c.mode, c.level);
        truck.SetActive(true);
        EXPECT_EQ(t.levelNo, c.level);
        EXPECT_TRUE(t.DummyCarParent[c.shown]->ActiveSelf()) << "mode " << c.mode << " level " << c.level;
        EXPECT_FALSE(t.DummyCarParent[1 - c.shown]->ActiveSelf())
            << "mode " << c.mode << " level " << c.level;
        truck.SetActive(false);
    }
}

TEST_F(CarriedCarsTest, DummyTransporterFallsUntilItsLandingMarkerThenStaysPut) {
    SceneObject& truck = Make("DummyTruck", nullptr, Vec3(0, 5, 0));
    RigidBody& body = truck.AddComponent<RigidBody>();
    truck.AddComponent<DummyTruckLanding>();
    auto& mesh = Make("Hull", &truck, Vec3(0, 5, 0)).AddComponent<MeshCollider>();
    mesh.SetConvex(true);
    // A cube reaching from -1 to 1 around the hull's centre, so its underside starts at y 4, well
    // above both the crate and the marker.
    mesh.SetMesh(
        {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
         2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3});
    SceneObject& prop = Box("Crate", Vec3(0, 2.5f, 0), Vec3(0.2f), true);  // another tag on the way down
    SceneObject& marker = Box("LandMark", Vec3(0, 0, 0), Vec3(4, 0.5f, 4), true);
    marker.SetTag("DummyTruckLand");
    Play();
    // Ten steps are too few to reach anything, so this only proves that the body is falling
    // freely.
    Steps(10);
    EXPECT_FALSE(body.isKinematic);
    EXPECT_LT(truck.Xform().Position().y, 5);
    Steps(100);  // falls about 4 m into the marker
    EXPECT_TRUE(body.isKinematic);
    EXPECT_FALSE(mesh.Convex());
    // Landing uses up the marker but leaves the crate alone, because only the tag DummyTruckLand
    // counts.
    EXPECT_FALSE(marker.ActiveSelf());
    EXPECT_TRUE(prop.ActiveSelf());
    float landedAt = truck.Xform().Position().y;
    // Another 50 steps would move a body that was still falling by metres, so an unchanged height
    // shows that it is really held.
    Steps(50);
    EXPECT_NEAR(truck.Xform().Position().y, landedAt, 1e-3f);
}

}  // namespace

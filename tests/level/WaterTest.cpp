// Water hazard: the player's vehicle entering fails the level, the drivable ship only logs, other
// tags do nothing; on the ship level the water is solid.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "level/WaterCollision.h"

using namespace ah;
using namespace ah::test;

namespace {

// Vehicles start well above a water box and are moved or dropped into it. The level goes into the
// settings before Play, and physics steps then bring the contacts. Failure is read from the global
// time scale: 0 after a game over, 1 while the game still runs.
class WaterTest : public LevelFixture {
  protected:
    SceneObject& Water() {
        // Centre -2 and height 4 span y from -4 to 0, so the surface lies at y = 0.
        SceneObject& w = Box("Water", Vec3(0, -2, 0), Vec3(100, 4, 100), true);
        w.AddComponent<WaterCollision>();
        return w;
    }
    SceneObject& Vehicle(const std::string& name, const char* tag, float x) {
        SceneObject& v = Box(name, Vec3(x, 10, 0), Vec3(1));
        v.SetTag(tag);
        Body(v, true);
        return v;
    }
};

TEST_F(WaterTest, OnlyThePlayersVehicleFailsTheLevelAndTheShipIsExempt) {
    SetLevel(1, 2);
    MakeLevelController(2);
    Water();
    SceneObject& ship = Vehicle("RealShip", "Player", 0);
    SceneObject& walker = Vehicle("Driver", "Character", 10);
    SceneObject& car = Vehicle("Car", "Player", 20);
    Play();
    Steps(1);
    // At y = -1 a one-unit box spans -1.5 to -0.5, wholly under the surface. The car goes in last,
    // since its failure stops the time scale the other two are judged by.
    ship.Xform().SetPosition(Vec3(0, -1, 0));
    walker.Xform().SetPosition(Vec3(10, -1, 0));
    Steps(3);
    EXPECT_TRUE(Log::Contains("Ship Running"));
    EXPECT_EQ(Time::timeScale(), 1);
    car.Xform().SetPosition(Vec3(20, -1, 0));
    Steps(1);
    EXPECT_EQ(Time::timeScale(), 0);  // GameOver stops the game
}

TEST_F(WaterTest, ShipLevelWaterIsSolid) {
    struct Case {
        int mode, level;
        bool trigger;
    };
    // The second case differs from the first only in mode and the third only in level, so both
    // must match for solid water.
    for (Case c : {Case{1, 4, false}, Case{0, 4, true}, Case{1, 5, true}}) {
        SetLevel(c.mode, c.level);
        SceneObject& w = Water();
        Play();
        Frames(1);
        EXPECT_EQ(w.GetComponent<BoxCollider>()->IsTrigger(), c.trigger) << c.mode << "/" << c.level;
    }
}

TEST_F(WaterTest, OnTheShipLevelAPlayerVehicleRestsOnTheWater) {
    SetLevel(1, 4);
    MakeLevelController(4);
    Water();
    SceneObject& car = Box("Car", Vec3(0, 2, 0), Vec3(1));
    car.SetTag("Player");
    car.AddComponent<RigidBody>();  // falls under gravity
    Play();
    RunFor(2);
    // Half of the one-unit box stands above the surface at 0.
    EXPECT_NEAR(car.Xform().Position().y, 0.5f, 0.1f);
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace

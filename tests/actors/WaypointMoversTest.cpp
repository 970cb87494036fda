// Waypoint follower, stopping zone and path overlay.
#include <gtest/gtest.h>

#include "../level/LevelFixture.h"
#include "actors/GizmosWayPointShower.h"
#include "actors/StoppingPointHandler.h"
#include "actors/WayPointHandler.h"

using namespace ah;
using namespace ah::test;

namespace {

// Runs followers along paths whose waypoints are child objects, holds them with a stopping zone,
// and inspects the shapes the path overlay returns. MakeFollower stores the path and the car in
// shared fields, so a test can hang a wheel on the car or give the same path to a second car; a
// further call would replace both. The zone is tested twice: here by setting its state by hand,
// and in the derived fixture below by moving bodies through its trigger.
class WaypointMoversTest : public LevelFixture {
  protected:
    /// A path object with one child per point, and a follower on it.
    WayPointHandler& MakeFollower(std::initializer_list<Vec3> points, int startPointer = 0) {
        path = &Make("Path");
        // The order of the points is the order of the children, and the follower's pointer indexes
        // those children. The count is taken before the new child exists, so names start at WP0.
        for (Vec3 p : points) Make("WP" + std::to_string(path->Xform().ChildCount()), path, p);
        follower = &Make("Car");
        auto& w = follower->AddComponent<WayPointHandler>();
        w.WayPoints = path->Xform();
        w.pointer = startPointer;
        return w;
    }
    SceneObject* path = nullptr;
    SceneObject* follower = nullptr;
};

TEST_F(WaypointMoversTest, StartsOnItsStartWaypointAndAdvancesWithinFiveUnitsInclusive) {
    auto& w = MakeFollower({{0, 0, 0}, {0, 0, 5}, {0, 0, 40}, {30, 0, 40}}, 2);
    // Without speed the car stays where it is put, so only the start placement and the pointer can
    // change.
    w.MoveSpeed = 0;
    Play();
    Frames(1);
    EXPECT_EQ(follower->Xform().Position(), Vec3(0, 0, 40));
    EXPECT_EQ(w.pointer, 3);  // it stood on waypoint 2, so that one was reached at once

    struct Case {
        Vec3 at;
        int pointerBefore;
        int pointerAfter;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1, 2},       // exactly 5 units from waypoint 1: reached
        {{0, 0, -0.01f}, 1, 1},  // just beyond: not yet
        {{30, 0, 36}, 3, 0},     // 4 units from the last waypoint: back to the first
    };
    for (const Case& c : cases) {
        follower->Xform().SetPosition(c.at);
        w.pointer = c.pointerBefore;
        // The step is called directly, so distance and pointer are checked without a frame in
        // between.
        w.StopFollowPlayer();
        EXPECT_EQ(w.pointer, c.pointerAfter) << "at z=" << c.at.z;
        // The stored distance belongs to the waypoint aimed at before the pointer advanced, which
        // is why the child is looked up with the old pointer.
        EXPECT_NEAR(w.WPdistance, math::Distance(path->Xform().GetChild(c.pointerBefore).Position(), c.at),
                    1e-5f);
    }
}

TEST_F(WaypointMoversTest, DrivesAlongItsOwnForwardAndTurnsTowardTheWaypoint) {
    // Facing +Z, the next waypoint off to the right: the car keeps moving forward while it turns.
    auto& w = MakeFollower({{0, 0, 0}, {50, 0, 0}});
    w.MoveSpeed = 10;
    w.RotationSpeed = 1;
    Play();
    Frames(1);
    Vec3 p1 = follower->Xform().Position();
    // One frame covers 10/60, about 0.167 units, so more than 0.1 of it along Z means the car has
    // hardly turned yet.
    EXPECT_GT(p1.z, 0.1f);  // the first step is mostly along the start heading
    EXPECT_LT(p1.x, p1.z);
    EXPECT_NEAR(math::Magnitude(p1), 10 * kFrameDt, 1e-4f);
    Frames(59);
    Vec3 fwd = follower->Xform().Forward();
    // A sideways part above 0.5 means the heading has swung more than 30 degrees from +Z.
    EXPECT_GT(fwd.x, 0.5f);  // turned toward +X within a second
}

TEST_F(WaypointMoversTest, BadPathsStopOnlyTheFollowerStep) {
    // Two broken set-ups side by side: a path without children here, and a follower with no path
    // at all below. Both have a speed, so a step that still ran would move them off the origin.
    auto& empty = MakeFollower({});
    empty.MoveSpeed = 10;
    SceneObject& lost = Make("Lost");
    auto& noPath = lost.AddComponent<WayPointHandler>();
    noPath.MoveSpeed = 10;
    Play();
    Frames(3);
    EXPECT_EQ(follower->Xform().Position(), Vec3(0));
    EXPECT_EQ(lost.Xform().Position(), Vec3(0));
    EXPECT_TRUE(Log::Contains("WayPoints is missing"));
}

TEST_F(WaypointMoversTest, ZoneHoldsEveryFollowerAndReleasesItsOwnAfterTheDelay) {
    auto& mine = MakeFollower({{0, 0, 0}, {0, 0, 100}});
    mine.MoveSpeed = 6;
    SceneObject& other = Make("OtherCar");
    auto& theirs = other.AddComponent<WayPointHandler>();
    theirs.WayPoints = path->Xform();
    theirs.MoveSpeed = 6;
    SceneObject& wheel = Make("Wheel", follower);
    auto& spinner = wheel.AddComponent<HeliFanRotation>();
    auto& zone = Make("Zone").AddComponent<StoppingPointHandler>();
    // The zone knows only this follower and its wheel. The other car is not assigned to it and is
    // held only through the zone's singleton.
    zone.wph = mine;
    zone.wheelRot = {Ref<HeliFanRotation>(spinner)};
    Play();
    Frames(1);
    ASSERT_EQ(StoppingPointHandler::instance.Get(), &zone);

    // What the stay callback does for the player's vehicle:
    zone.entered = true;
    zone.WheelRotationEnableDisable(false);
    // Disabling the component is what stops the zone's own follower, so it needs the delayed
    // sequence to enable it again; the other car stays enabled throughout and merely waits.
    mine.SetEnabled(false);
    Vec3 theirsAt = other.Xform().Position();
    Frames(10);
    EXPECT_EQ(other.Xform().Position(), theirsAt);  // the singleton's flag holds every follower
    EXPECT_FALSE(spinner.IsEnabled());

    // The player leaves: others go at once, ours after 1.8 s of scaled time.
    zone.entered = false;
    zone.StartSequence(zone.MovingSpeed());
    Time::SetTimeScale(0);
    // 200 frames are over 3 seconds of real frame time, well beyond the 1.8 s delay, yet none of
    // it counts while the scale is 0.
    Frames(200);
    EXPECT_FALSE(mine.IsEnabled());
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_NE(other.Xform().Position(), theirsAt);
    // With the single frame above, about 1.72 s of the delay have passed here; the next 0.15 s
    // bring it to about 1.87 s, past 1.8.
    RunFor(1.7f);
    EXPECT_FALSE(mine.IsEnabled());
    RunFor(0.15f);
    EXPECT_TRUE(mine.IsEnabled());
    EXPECT_TRUE(spinner.IsEnabled());
}

TEST_F(WaypointMoversTest, OverlayDrawsAnOpenPolylineWithEndMarkers) {
    const Color mark{1, 0.5f, 0, 1};
    struct Case {
        int points;
        int lines;
        int cubes;
    };
    // With n points there are n - 1 lines, no closing one, and n - 2 cubes for the points between
    // the ends. Four points give 3 lines and 2 cubes; one or two points give no cube.
    for (Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 1, 0}, Case{4, 3, 2}}) {
        SceneObject& p = Make("Path" + std::to_string(c.points));
        for (int i = 0; i < c.points; ++i) Make("WP", &p, Vec3(float(i), 0, 0));
        auto& g = p.AddComponent<GizmosWayPointShower>();
        g.GizmosColor = mark;
        auto shapes = g.DrawGizmos();
        int lines = 0, cubes = 0;
        for (auto& s : shapes) {
            lines += s.kind == GizmoShape::Kind::Line;
            if (s.kind == GizmoShape::Kind::Cube) {
                ++cubes;
                EXPECT_EQ(s.color, mark);
            }
        }
        EXPECT_EQ(lines, c.lines) << c.points << " points";
        EXPECT_EQ(cubes, c.cubes) << c.points << " points";
        // Besides the lines there is exactly one marker for each point, whatever its kind.
        EXPECT_EQ(static_cast<int>(shapes.size()), c.lines + c.points);
        if (c.points >= 1) {
            // Lines come first in the list, so the first marker sits right after them at index
            // c.lines.
            EXPECT_EQ(shapes[c.lines].kind, GizmoShape::Kind::Sphere);
            EXPECT_EQ(shapes[c.lines].color,
                      (Color{0, 1, 1, 1}));  // first: cyan, even when it is the only one
        }
        if (c.points >= 2) {
            EXPECT_EQ(shapes.back().color, (Color{0, 1, 0, 1}));  // last: green
            EXPECT_EQ(shapes.back().from, Vec3(float(c.points - 1), 0, 0));
        }
    }
}

}  // namespace

namespace {

// Sets up the same zone with real bodies, so that entering and leaving go through the physics
// trigger instead of hand-set flags. The scene is already playing when a test body begins.
class StoppingZoneTriggerTest : public WaypointMoversTest {
  protected:
    void SetUp() override {
        WaypointMoversTest::SetUp();
        // The car drives along Z at x = 0 while the zone lies at x = 50, so the follower does not
        // run into the zone itself.
        auto& w = MakeFollower({{0, 0, 0}, {0, 0, 200}});
        w.MoveSpeed = 6;
        wheel = &Make("Wheel", follower).AddComponent<HeliFanRotation>();
        SceneObject& zoneObj = Box("Zone", Vec3(50, 0, 0), Vec3(4), true);
        zone = &zoneObj.AddComponent<StoppingPointHandler>();
        zone->wph = w;
        zone->wheelRot = {Ref<HeliFanRotation>(*wheel)};
        // Player and walker differ in their tag and both wait well outside the zone; a test moves
        // them in when it needs them.
        player = &Box("PlayerCar", Vec3(50, 0, -20), Vec3(1));
        player->SetTag("Player");
        Body(*player, true);
        walker = &Box("Walker", Vec3(50, 0, -30), Vec3(1));
        walker->SetTag("Character");
        Body(*walker, true);
        wph = &w;
        Play();
        Steps(2);
    }
    // The body is placed at once without passing through the space between; the zone notices only
    // when the next physics step runs.
    void MoveTo(SceneObject& o, Vec3 at) { o.Xform().SetPosition(at); }
    WayPointHandler* wph = nullptr;
    HeliFanRotation* wheel = nullptr;
    StoppingPointHandler* zone = nullptr;
    SceneObject* player = nullptr;
    SceneObject* walker = nullptr;
};

TEST_F(StoppingZoneTriggerTest, PlayerInTheZoneHaltsTheFollowerUntil18SecondsAfterItLeft) {
    MoveTo(*walker, Vec3(50, 0, 0));  // another tag: ignored
    Steps(3);
    EXPECT_FALSE(zone->entered);
    EXPECT_TRUE(wph->IsEnabled());

    MoveTo(*player, Vec3(50, 0, 0));
    Steps(1);
    EXPECT_TRUE(zone->entered);
    EXPECT_FALSE(wph->IsEnabled());
    EXPECT_FALSE(wheel->IsEnabled());
    Vec3 held = follower->Xform().Position();
    Steps(50);
    EXPECT_EQ(follower->Xform().Position(), held);

    MoveTo(*player, Vec3(50, 0, -20));
    Steps(1);
    EXPECT_FALSE(zone->entered);
    // With the step just taken this is 86 steps of 0.02 s, or 1.72 s, still short of the 1.8 s
    // delay. Six more make 1.84 s.
    Steps(85);  // 1.7 s
    EXPECT_FALSE(wph->IsEnabled());
    Steps(6);
    EXPECT_TRUE(wph->IsEnabled());
    EXPECT_TRUE(wheel->IsEnabled());
    EXPECT_NE(follower->Xform().Position(), held);
}

TEST_F(StoppingZoneTriggerTest, ReenteringWithinTheDelayIsHaltedAgainAfterThePendingRelease) {
    MoveTo(*player, Vec3(50, 0, 0));
    Steps(2);
    MoveTo(*player, Vec3(50, 0, -20));
    // Only 0.2 s of the 1.8 s delay pass before the player is back, so the release is still
    // pending.
    Steps(10);
    MoveTo(*player, Vec3(50, 0, 0));
    Steps(1);
    EXPECT_TRUE(zone->entered);
    // These 90 steps last 1.8 s, more than the roughly 1.6 s left of the delay. The release
    // therefore does enable the follower for a moment, and the zone has to halt it again because
    // the player is still inside.
    Steps(90);  // the pending release ends in here; the next stay halts the follower again
    EXPECT_FALSE(wph->IsEnabled());
    EXPECT_FALSE(wheel->IsEnabled());
}

}  // namespace

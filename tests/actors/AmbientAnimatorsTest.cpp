// Spinners: spin-up and slow-down arithmetic, axes, and standing still at time scale 0.
#include <gtest/gtest.h>

#include "../level/LevelFixture.h"
#include "actors/HeliFanRotation.h"
#include "actors/JointLeanSetter.h"
#include "actors/RotatingAroundXAxis.h"
#include "actors/TextureOffsetMovement.h"
#include "actors/WaterAnim.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

using namespace ah;
using namespace ah::test;

namespace {

// Puts ambient components on bare scene objects, lets the fixture run frames, and compares their
// public fields and poses with values worked out by hand. Fields are filled in before Play(),
// because start-up code reads some of them or looks up parts on the same object. Later steps
// change the time scale, the enabled flag or a field and run more frames, so a difference from the
// saved value shows what still moves.
class AmbientAnimatorsTest : public LevelFixture {};

TEST_F(AmbientAnimatorsTest, HeliFanSpeedAndAngleByAxis) {
    using Axis = HeliFanRotation::Axis;
    struct Case {
        Axis axis;
        bool slowing;
        float speed;
        float speedAfterOneFrame;
        float speedAfterTwoFrames;
    };
    // Change of speed in one frame: 5000 per second times the frame length, about 83.3 at 60
    // frames a second.
    const float up = 5000 * kFrameDt;
    // The limit is tested before the step is applied, so a speed can pass it once: 10000 becomes
    // 10083.3 and then holds, and slowing takes 100 to 16.7 and then to -66.7. The last two rows
    // show that the ramp belongs to the X axis alone: a Y fan ignores the slowing flag and a Z fan
    // does not speed up.
    const Case cases[] = {
        {Axis::X, false, 10000, 10000 + up, 10000 + up},  // 10000 <= 10000 still adds once, then holds
        {Axis::X, false, 0, up, 2 * up},
        {Axis::X, true, 100, 100 - up, 100 - 2 * up},
        {Axis::X, true, -1, -1, -1},  // below 0 the slow-down stops
        {Axis::Y, true, 10000, 10000, 10000},
        {Axis::Z, false, 300, 300, 300},
    };
    std::vector<HeliFanRotation*> fans;
    for (const Case& c : cases) {
        auto& f = Make("Fan").AddComponent<HeliFanRotation>();
        f.HeliAxisToRotate = c.axis;
        f.IsSlowing = c.slowing;
        f.Speed = c.speed;
        fans.push_back(&f);
    }
    Play();
    Frames(1);
    for (size_t i = 0; i < fans.size(); ++i) {
        EXPECT_NEAR(fans[i]->Speed, cases[i].speedAfterOneFrame, 1e-2f) << "case " << i;
        // The angle advances by the speed the frame began with, not the ramped one. It counts from
        // 0 because the fans start unrotated.
        EXPECT_NEAR(fans[i]->rot, cases[i].speed * kFrameDt, 1e-3f) << "case " << i;
    }
    Frames(1);
    for (size_t i = 0; i < fans.size(); ++i)
        EXPECT_NEAR(fans[i]->Speed, cases[i].speedAfterTwoFrames, 1e-2f) << "case " << i;

    // The whole local rotation is replaced: only the chosen axis carries an angle.
    HeliFanRotation& y = *fans[4];
    Vec3 e = y.Xform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    // Two frames at 10000 degrees per second give about 333.3 degrees. The remainder keeps the
    // comparison valid if the angle passes a full turn, since Euler angles are read back within
    // one turn.
    EXPECT_NEAR(e.y, std::fmod(y.rot, 360.f), 1e-1f);
}

// However long a fan turns at a steady speed, its pose is the turn by its angle about its axis;
// an angle set from outside (a saved field, the harness) shows on the next frame.
TEST_F(AmbientAnimatorsTest, HeliFanPoseKeepsToItsAngle) {
    using Axis = HeliFanRotation::Axis;
    struct Case {
        Axis axis;
        float speed;  // degrees per second, steady (about X only past the top speed)
        Vec3 unit;
    };
    // 10100 is already past the X fan's limit of 10000, so the ramp leaves it alone and the speed
    // stays steady. The fan at speed 0 covers an angle that changes only when it is set from
    // outside.
    const Case cases[] = {
        {Axis::X, 10100, {1, 0, 0}},
        {Axis::Y, 20, {0, 1, 0}},
        {Axis::Z, -300, {0, 0, 1}},
        {Axis::Y, 0, {0, 1, 0}},
    };
    std::vector<HeliFanRotation*> fans;
    for (const Case& c : cases) {
        auto& f = Make("Fan").AddComponent<HeliFanRotation>();
        f.HeliAxisToRotate = c.axis;
        f.Speed = c.speed;
        fans.push_back(&f);
    }
    const auto expectPose = [&](const char* when) {
        for (size_t i = 0; i < fans.size(); ++i) {
            SCOPED_TRACE(std::string(when) + ", case " + std::to_string(i));
            const Quat want = glm::angleAxis(glm::radians(fans[i]->rot), cases[i].unit);
            const Quat have = fans[i]->Xform().LocalRotation();
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared; 1 means equal poses.
            EXPECT_NEAR(std::fabs(glm::dot(want, have)), 1, 1e-6f);
        }
    };
    Play();
    // Over 20 seconds the fastest fan turns 202000 degrees, enough for rounding errors to show if
    // the pose were built up by small turns.
    for (int second = 0; second < 20; ++second) {
        Frames(60);
        expectPose("steady");
    }
    // The next frame still adds its own step to this value, so the pose is checked against the
    // angle read after that frame, not against 123.5.
    for (HeliFanRotation* f : fans) f->rot = 123.5f;
    Frames(1);
    expectPose("set from outside");
}

// The starting angle is taken from the quaternion's y component and used as degrees: a 90 degree
// turn gives sin(45°), about 0.707, not 90. Speed 0 keeps that value unchanged for the check. Body
// is left unset and ends up as the fan's own transform.
TEST_F(AmbientAnimatorsTest, HeliFanStartAngleIsTheQuaternionComponent) {
    SceneObject& o = Make("Fan");
    o.Xform().SetLocalRotation(math::Euler(0, 90, 0));
    auto& f = o.AddComponent<HeliFanRotation>();
    f.HeliAxisToRotate = HeliFanRotation::Axis::Y;
    f.Speed = 0;
    Play();
    Frames(1);
    EXPECT_NEAR(f.rot, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(f.Body.Get(), &o.Xform());
}

TEST_F(AmbientAnimatorsTest, SpinnersStandStillAtTimeScaleZeroAndHoldTheirAngleWhileDisabled) {
    auto& fan = Make("Fan").AddComponent<HeliFanRotation>();
    auto& wheel = Make("Wheel").AddComponent<RotatingAroundXAxis>();
    wheel.speed = 90;
    Play();
    RunFor(0.5f);
    // 90 degrees per second for half a second. The tolerance is below the 1.5 degrees of a single
    // frame, so one step too many or too few would fail.
    EXPECT_NEAR(wheel.Xform().LocalEulerAngles().x, 45, 0.5f);
    float rot = fan.rot;
    Quat wheelPose = wheel.Xform().LocalRotation();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(fan.rot, rot);
    EXPECT_EQ(wheel.Xform().LocalRotation(), wheelPose);
    // Time runs again before the wheel is disabled, so only the disabled flag can be what holds
    // its pose.
    Time::SetTimeScale(1);
    wheel.SetEnabled(false);
    Frames(30);
    EXPECT_EQ(wheel.Xform().LocalRotation(), wheelPose);
}

TEST_F(AmbientAnimatorsTest, TextureScrollersFollowScaledTime) {
    SceneObject& river = Make("River");
    auto& riverRend = river.AddComponent<MeshRenderer>();
    auto& scroll = river.AddComponent<TextureOffsetMovement>();
    SceneObject& sea = Make("Sea");
    auto& seaRend = sea.AddComponent<MeshRenderer>();
    auto& water = sea.AddComponent<WaterAnim>();
    water.thisRenderer = seaRend;
    // Only the y part is set here; the scroller moves x and must carry this y through untouched.
    water.increment = Vec2(0, 0.25f);
    Play();
    RunFor(3);
    // The renderer was not assigned by the test: the scroller found it on its own object, while
    // the water component was given its one by hand.
    EXPECT_EQ(scroll.rend.Get(), &riverRend);
    // Diagonal at 0.5 units/s of game time (as of this frame's start).
    Vec2 r = riverRend.GetTextureOffset("_MainTex");
    EXPECT_NEAR(r.x, static_cast<float>(Time::time()) * 0.5f, 1e-4f);
    EXPECT_EQ(r.x, r.y);
    // Sideways one unit per 3 s; the vertical offset stays as set.
    Vec2 w = seaRend.GetTextureOffset("_MainTex");
    EXPECT_NEAR(w.x, 1, 1e-3f);
    EXPECT_EQ(w.y, 0.25f);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(riverRend.GetTextureOffset("_MainTex"), r);
    EXPECT_EQ(seaRend.GetTextureOffset("_MainTex"), w);
}

TEST_F(AmbientAnimatorsTest, LeanValuesAreCopiedIntoTheVehicleAtEveryActivation) {
    SceneObject& truck = Make("Truck");
    auto& vehicle = truck.AddComponent<VehicleController>();
    auto& lean = truck.AddComponent<JointLeanSetter>();
    lean.HorizontalLean = 1.5f;
    lean.VerticalLean = 2.5f;
    SceneObject& bare = Make("NoVehicle");
    bare.AddComponent<JointLeanSetter>();
    Play();
    EXPECT_EQ(vehicle.chassisHorizontalLean, 1.5f);
    EXPECT_EQ(vehicle.chassisVerticalLean, 2.5f);
    // A value written from outside lasts only until the next activation, when the setter copies
    // its own 1.5 over it.
    vehicle.chassisHorizontalLean = 9;
    truck.SetActive(false);
    truck.SetActive(true);
    EXPECT_EQ(vehicle.chassisHorizontalLean, 1.5f);
    // The object without a vehicle only logs the problem; the truck's copy above still took place.
    EXPECT_TRUE(Log::Contains("VehicleController is missing"));
}

}  // namespace

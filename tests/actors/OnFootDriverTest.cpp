// On-foot driver and its orbit camera: stick shaping, orbit arithmetic, the walking step on a
// real body, the start checks; the dashboard-image singleton.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../level/LevelFixture.h"
#include "actors/LeftJoystickPlayerController.h"
#include "actors/MouseOrbitImproved.h"
#include "actors/UiObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

using namespace ah;
using namespace ah::test;

namespace {

// Checks the stick shaping and the orbit arithmetic by direct calls without a scene, then runs a
// fully wired driver and an orbit camera through frames and physics steps. The stick or axis input
// is fed, frames pass, and body position, yaw, animator parameters and footstep sound are read
// back. The camera's yaw steers the walking driver, so several tests turn the camera and watch the
// driver. Fed input is shared state that outlives a test, which is why the fixture resets it on
// both sides.
TEST(StickShaping, StraightPushesKeepTheirLengthDiagonalsShrink) {
    const float d = std::sqrt(0.5f);
    struct Case {
        Vec2 stick, shaped;
    };
    // The expected values fit each component times its share of the stick's length. For (0.6,
    // 0.8), length 1, that is 0.36 and 0.64; for (0.3, 0) the share is 1, so 0.3 stays 0.3 and is
    // not squared to 0.09.
    const Case cases[] = {
        {{0, 1}, {0, 1}},
        {{-1, 0}, {-1, 0}},
        {{d, d}, {0.5f, 0.5f}},
        {{-d, -d}, {-0.5f, -0.5f}},
        {{0.6f, 0.8f}, {0.36f, 0.64f}},
        {{0.3f, 0}, {0.3f, 0}},
    };
    for (const Case& c : cases) {
        Vec2 s = LeftJoystickPlayerController::ShapeStick(c.stick);
        EXPECT_NEAR(s.x, c.shaped.x, 1e-5f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(s.y, c.shaped.y, 1e-5f) << c.stick.x << "," << c.stick.y;
    }
}

TEST(OrbitCamera, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, expected;
    };
    // One turn at most is added or taken away before the clamp to -20..80. So -370 becomes -10,
    // but -725 only becomes -365 and clamps to -20, and 725 becomes 365 and clamps to 80.
    const Case cases[] = {{-370, -10}, {370, 10}, {-400, -20}, {100, 80}, {-725, -20}, {725, 80}, {45, 45}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MouseOrbitImproved::ClampAngle(c.angle, -20, 80), c.expected) << c.angle;
}

TEST(OrbitCamera, AxesTurnByAFixedStepPerFrameYawUnwrappedPitchClamped) {
    // Start angles, stick input, then the angles expected after one call. A positive vertical push
    // lowers the pitch: 10 - 2.4 = 7.6. A push of -40 would give 10 + 96 = 106 and is clamped to
    // 80. Yaw is not wrapped, so 355 + 12 stays 367.
    struct Case {
        float x0, y0, horizontal, vertical;
        float x, y;
    };
    // Defaults: yaw 120 x 5 x 0.02 = 12 degrees per full push, pitch 120 x 0.02 = 2.4.
    const Case cases[] = {
        {0, 10, 1, 0, 12, 10},  {0, 10, 0, 1, 0, 7.6f}, {0, 10, 0, -40, 0, 80},
        {0, 10, 0, 40, 0, -20}, {355, 0, 1, 0, 367, 0}, {-5, 0, -0.5f, 0, -11, 0},
    };
    for (const Case& c : cases) {
        MouseOrbitImproved cam;
        cam.x = c.x0;
        cam.y = c.y0;
        Vec3 pos;
        Quat rot;
        // One call does both jobs: it advances the camera's own x and y, then writes the resulting
        // pose to the two outputs without touching a transform.
        cam.Orbit(c.horizontal, c.vertical, Vec3(1, 2, 3), &pos, &rot);
        EXPECT_NEAR(cam.x, c.x, 1e-4f);
        EXPECT_NEAR(cam.y, c.y, 1e-4f);
        // The camera sits `distance` behind the target along its own view direction.
        Vec3 expected = Vec3(1, 2, 3) - (rot * Vec3(0, 0, 1)) * 5.f;
        EXPECT_NEAR(math::Distance(pos, expected), 0, 1e-4f);
    }
    MouseOrbitImproved cam;
    Vec3 pos;
    Quat rot;
    cam.x = 78;  // 78 + 12 = 90: looking along +X, so the camera stands 5 units on -X
    cam.Orbit(1, 0, Vec3(0), &pos, &rot);
    EXPECT_NEAR(pos.x, -5, 1e-4f);
    EXPECT_NEAR(pos.z, 0, 1e-4f);
}

// Supplies a driver with all its parts and clears the fed input before and after a test, so a
// stick left pushed by one test cannot move the driver of the next. The input is cleared after the
// base set-up and before the base tear-down.
class OnFootDriverTest : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        LevelFixture::TearDown();
    }
    /// The driver with its body, stick, animator, footsteps and model, and the orbit camera.
    LeftJoystickPlayerController& MakeDriver() {
        // The parts are wired here, before the caller's Play(), because the driver's start checks
        // report a missing body, stick or rotation target.
        SceneObject& stick = Make("Joystick");
        auto& joystick = stick.AddComponent<Joystick>();
        driver = &Make("Driver");
        driver->SetTag("Character");
        driver->AddComponent<CapsuleCollider>();
        auto& body = driver->AddComponent<RigidBody>();
        // The scene has no ground, so gravity would add a fall to the measured distances. The
        // frozen rotation leaves turning to the controller.
        body.useGravity = false;
        body.freezeRotation = true;
        auto& d = driver->AddComponent<LeftJoystickPlayerController>();
        d.leftJoystick = joystick;
        d.rotationTarget = Make("Model", driver).Xform();
        auto& anim = driver->AddComponent<Animator>();
        // Both parameters start at their resting values, so a later true or non-zero reading must
        // come from the walking step.
        anim.SetParameters(Json{{"walk", false}, {"speed", 0.0}});
        d.animator = anim;
        auto& steps = driver->AddComponent<AudioSource>();
        // An empty clip is enough, as only the playing state and the pitch are read. It loops so
        // that it does not run out, and does not play on awake so that playing proves that walking
        // started it.
        steps.clip = std::make_shared<AudioClip>();
        steps.loop = true;
        steps.playOnAwake = false;
        d.walkingsound = steps;
        camera = &Make("DriverCam").AddComponent<MouseOrbitImproved>();
        camera->target = driver->Xform();
        return d;
    }
    SceneObject* driver = nullptr;
    MouseOrbitImproved* camera = nullptr;
};

TEST_F(OnFootDriverTest, GroundSpeedFootstepPitchAndAnimationFollowTheShapedStick) {
    struct Case {
        Vec2 stick;
        float groundSpeed, pitch, speedParam;
    };
    const float d = std::sqrt(0.5f);
    // All three results follow from the length of the shaped stick: ground speed is 36 times it,
    // pitch is 0.8 plus it, and the animator gets it as is. The full diagonal shapes to (0.5,
    // 0.5), whose length is about 0.707, hence 25.5 units per second and pitch 1.507.
    const Case cases[] = {
        {{0, 1}, 36, 1.8f, 1},          // full straight push: moveSpeed squared
        {{d, d}, 36 * d, 0.8f + d, d},  // full diagonal: about 25.5 units/s
        {{0, 0.5f}, 18, 1.3f, 0.5f},
    };
    auto& walker = MakeDriver();
    Play();
    Frames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stick.x) + "," + std::to_string(c.stick.y));
        Input::FeedJoystick(c.stick);
        Frames(3);  // let the body model and the yaw settle into the step
        Vec3 from = driver->Xform().Position();
        // The frame length is set to the physics step, so frames and steps keep pace and the
        // distance covers a whole half second of walking.
        RunFor(0.5f, Time::fixedDeltaTime);
        float travelled = math::Distance(driver->Xform().Position(), from);
        EXPECT_NEAR(travelled / 0.5f, c.groundSpeed, 0.05f * c.groundSpeed);
        EXPECT_NEAR(walker.walkingsound->pitch, c.pitch, 1e-3f);
        EXPECT_TRUE(walker.walkingsound->IsPlaying());
        EXPECT_TRUE(walker.animator->GetBool("walk"));
        EXPECT_NEAR(walker.animator->GetFloat("speed"), c.speedParam, 1e-3f);
    }
}

TEST_F(OnFootDriverTest, AtRestNothingMovesAndTheYawDoesNotFollowTheCamera) {
    auto& walker = MakeDriver();
    Play();
    // The driver walks first, so that the sound is playing and the animator holds walking values;
    // the checks below then show which of these are put back at rest.
    Input::FeedJoystick(Vec2(0, 1));
    RunFor(0.2f);
    Input::FeedJoystick(Vec2(0, 0));
    // The released stick needs a moment to reach the body, so position and yaw are sampled only
    // after two frames.
    Frames(2);
    Vec3 at = driver->Xform().Position();
    float yaw = walker.tempRotation;
    camera->x += 90;  // the camera turns; the standing driver does not
    RunFor(0.5f);
    EXPECT_NEAR(math::Distance(driver->Xform().Position(), at), 0, 1e-3f);
    // Exact equality is intended: while standing, the yaw is not even eased by a small amount.
    EXPECT_EQ(walker.tempRotation, yaw);
    EXPECT_FALSE(walker.animator->GetBool("walk"));
    EXPECT_EQ(walker.animator->GetFloat("speed"), 0);
    EXPECT_TRUE(walker.walkingsound->IsPlaying());  // a footstep loop already playing plays on
}

TEST_F(OnFootDriverTest, WalkingYawFollowsTheCameraNumericallyPast360) {
    auto& walker = MakeDriver();
    Play();
    Frames(1);
    // Two whole turns give the same heading as 0. The yaw value tells the two apart, while the
    // forward vector below cannot.
    camera->x = 720;
    Input::FeedJoystick(Vec2(0, 1));
    // The yaw approaches the camera's over time, so three seconds are allowed for it to come
    // within one degree of 720.
    RunFor(3, Time::fixedDeltaTime);
    EXPECT_NEAR(walker.tempRotation, 720, 1);  // not 0: no wrap-around
    // The stick's forward is the driver's forward, which is the camera's heading.
    Vec3 fwd = driver->Xform().Forward();
    EXPECT_NEAR(fwd.z, 1, 1e-2f);
}

TEST_F(OnFootDriverTest, StartChecksReportEachMissingPartOnceAndStayOn) {
    auto& walker = Make("Driver").AddComponent<LeftJoystickPlayerController>();
    Play();
    // More than one frame is run so that a message repeated per frame would raise the counts above
    // 1.
    Frames(3);
    EXPECT_EQ(Log::Count("A RigidBody component is required on this game object."), 1);
    EXPECT_EQ(Log::Count("The left joystick is not attached."), 1);
    EXPECT_EQ(Log::Count("The target rotation game object is not attached."), 1);
    EXPECT_TRUE(walker.IsEnabled());
}

TEST_F(OnFootDriverTest, OrbitCameraStartsFromItsPoseFreezesItsBodyAndFollowsTheTarget) {
    SceneObject& target = Make("Target", nullptr, Vec3(10, 0, 0));
    SceneObject& camObj = Make("Cam");
    camObj.Xform().SetRotation(math::Euler(15, 30, 0));
    auto& body = camObj.AddComponent<RigidBody>();
    body.useGravity = false;
    auto& cam = camObj.AddComponent<MouseOrbitImproved>();
    cam.target = target.Xform();
    Play();
    Frames(1);
    EXPECT_EQ(MouseOrbitImproved::instance.Get(), &cam);
    // x holds the yaw and y the pitch, so the start rotation of (15, 30, 0) is read back
    // crosswise. Nothing is fed before this point, so the first frame leaves the angles as they
    // were taken.
    EXPECT_NEAR(cam.GetX(), 30, 1e-3f);
    EXPECT_NEAR(cam.GetY(), 15, 1e-3f);
    EXPECT_TRUE(body.freezeRotation);
    Input::FeedAxis("Horizontal", 1);
    Frames(10);
    // The axis is fed once and stays pushed for all ten frames: 30 + 10 x 12 = 150 degrees.
    EXPECT_NEAR(cam.GetX(), 30 + 10 * 12, 1e-2f);
    EXPECT_NEAR(math::Distance(camObj.Xform().Position(), target.Xform().Position()), 5, 1e-3f);
}

// With the sticks at rest and the target still, the camera holds its orbit pose whatever else
// moves it or what it hangs under: each disturbance is undone by the next frame.
TEST_F(OnFootDriverTest, OrbitCameraTakesBackItsPoseWhenMovedFromOutside) {
    SceneObject& target = Make("Target", nullptr, Vec3(10, 0, 0));
    SceneObject& rig = Make("Rig");
    SceneObject& camObj = Make("Cam", &rig);
    auto& cam = camObj.AddComponent<MouseOrbitImproved>();
    cam.target = target.Xform();
    Play();
    Frames(2);
    const Vec3 pose = camObj.Xform().Position();
    const Quat turn = camObj.Xform().Rotation();
    EXPECT_NEAR(math::Distance(pose, target.Xform().Position()), 5, 1e-3f);
    // The first two disturb the camera itself, the last two the parent it hangs under. They are
    // not undone between rounds, so the camera must hold its world pose under a rig that stays
    // moved and turned.
    const std::function<void()> disturbances[] = {
        [&] { camObj.Xform().SetPosition(Vec3(0, 40, 0)); },
        [&] { camObj.Xform().SetRotation(math::Euler(0, 90, 0)); },
        [&] { rig.Xform().SetPosition(Vec3(3, 0, 7)); },
        [&] { rig.Xform().SetRotation(math::Euler(0, 45, 10)); },
    };
    for (size_t i = 0; i < std::size(disturbances); ++i) {
        SCOPED_TRACE(i);
        disturbances[i]();
        Frames(1);
        EXPECT_NEAR(math::Distance(camObj.Xform().Position(), pose), 0, 1e-4f);
        EXPECT_NEAR(std::fabs(glm::dot(camObj.Xform().Rotation(), turn)), 1, 1e-6f);
    }
    // Holding the pose must not turn into ignoring the target: once the target moves, the camera
    // has to stand 5 units from its new place.
    target.Xform().SetPosition(Vec3(-4, 1, 2));
    Frames(1);
    EXPECT_NEAR(math::Distance(camObj.Xform().Position(), target.Xform().Position()), 5, 1e-3f);
}

TEST_F(OnFootDriverTest, SecondDashboardHolderRemovesItselfAndInstanceKeepsTheFirst) {
    auto& first = Make("UiObjects").AddComponent<UiObjectController>();
    SceneObject& dup = Make("UiObjects2");
    dup.AddComponent<UiObjectController>();
    // The reference turns empty when its object is destroyed, so the check after the frame does
    // not touch a dead object.
    Ref<SceneObject> second(dup);
    Play();
    // The first holder is already the instance right after Play(), before the duplicate has gone.
    EXPECT_EQ(UiObjectController::Instance(), &first);
    Frames(1);
    EXPECT_FALSE(second);  // destroyed at the end of the frame
    EXPECT_EQ(UiObjectController::Instance(), &first);
    UiObjectController::instance = nullptr;  // unset: found in the scene again
    EXPECT_EQ(UiObjectController::Instance(), &first);
}

}  // namespace

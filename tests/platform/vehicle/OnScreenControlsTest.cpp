// The on-screen driving controls: which widgets steer in each steering mode, what reaches the
// dashboard hub, the steering wheel's drag and return, and the game's hooks.
#include "../ui/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/ControlsExtension.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/KitSettings.h"
#include "platform/vehicle/OnScreenControls.h"
#include "platform/vehicle/SteeringWheel.h"

namespace ah::test {
namespace {

// Drives the on-screen controls through simulated touches and tilt and checks what arrives in the
// hub. The fixture lays out pedals, left and right buttons and two steering wheels under one
// canvas object and wires them into the controls by hand. A test then picks its mode in the static
// kit settings, starts play, feeds Input and steps frames before it reads the hub or a widget's
// active flag. Modes and hooks must be set before the frame that should act on them.
class OnScreenControlsTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The settings, the hub and the hook are static and outlive a scene, so a value left by
        // one test would steer the next.
        KitSettings::Reset();
        DashboardInputHub::Reset();
        ControlsHooks::extension.reset();
        SceneObject& canvas = MakeCanvas("Canvas");
        SceneObject& root = Make("Controls", &canvas);
        controls = &root.AddComponent<OnScreenControls>();
        controls->gasButton.Reset(&Pedal("Gas", root, Vec2(1800, 150)));
        controls->brakeButton.Reset(&Pedal("Brake", root, Vec2(1600, 150)));
        controls->leftButton.Reset(&Pedal("Left", root, Vec2(150, 150)));
        controls->rightButton.Reset(&Pedal("Right", root, Vec2(350, 150)));
        // Both wheels share one spot and size, so the same touch points work for whichever is
        // shown. The order fixes their indices: "Wheel" is 0, "DashWheel" is 1.
        for (const char* name : {"Wheel", "DashWheel"}) {
            SceneObject& w = MakeWidget(name, root, Vec2(1600, 500), Vec2(300, 300));
            w.AddComponent<Image>();
            controls->steeringWheel.Add(Ref<SteeringWheel>(&w.AddComponent<SteeringWheel>()));
        }
    }
    void TearDown() override {
        // The scene goes first; the resets after it also clear anything its teardown leaves in the
        // statics.
        UiFixture::TearDown();
        KitSettings::Reset();
        DashboardInputHub::Reset();
        ControlsHooks::extension.reset();
    }
    Button& Pedal(const char* name, SceneObject& parent, Vec2 at) {
        SceneObject& o = MakeWidget(name, parent, at, Vec2(150, 150));
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
    const DriveInput& OnScreen() const { return DashboardInputHub::SourceInput(InputSource::OnScreen); }
    bool Shown(const char* name) const {
        // Reads the widget's own flag, not its parents'. The name must exist under Controls, as
        // the result of Find is used unchecked.
        return engine.ActiveScene()->Find(std::string("/Canvas/Controls/") + name)->ActiveSelf();
    }

    OnScreenControls* controls = nullptr;
};

TEST_F(OnScreenControlsTest, ButtonSteeringFeedsHeldPedalsAndButtonsToTheHub) {
    Play();
    EXPECT_EQ(OnScreenControls::instance.Get(), controls);
    Input::TouchDown(0, Vec2(1800, 150));  // gas
    Input::TouchDown(1, Vec2(150, 150));   // left
    Frames(2);
    EXPECT_EQ(OnScreen().throttle, 1);
    EXPECT_EQ(OnScreen().brake, 0);
    EXPECT_EQ(OnScreen().steer, -1);
    EXPECT_TRUE(Shown("Left"));
    EXPECT_FALSE(Shown("Wheel"));
    EXPECT_FALSE(Shown("DashWheel"));
    Input::TouchUp(0, Vec2(1800, 150));
    Input::TouchUp(1, Vec2(150, 150));
    Frames(2);
    EXPECT_EQ(OnScreen().throttle, 0);
    EXPECT_EQ(OnScreen().steer, 0);

    // Hidden while held (the player gets out to walk): every pedal lets go.
    Input::TouchDown(0, Vec2(1800, 150));
    Frames(2);
    // No frame is stepped before the check, so the deactivation itself has to clear the throttle
    // in the hub.
    controls->Object().SetActive(false);
    EXPECT_EQ(OnScreen().throttle, 0);
}

TEST_F(OnScreenControlsTest, WheelSteeringTurnsWithTheDragAndReturnsToCentreWhenReleased) {
    KitSettings::useSteeringWheelForSteering = true;
    KitSettings::useAccelerometerForSteering = true;  // the wheel wins
    Play();
    Frames(1);
    EXPECT_FALSE(KitSettings::useAccelerometerForSteering);
    EXPECT_FALSE(Shown("Left"));
    EXPECT_TRUE(Shown("Wheel"));
    EXPECT_FALSE(Shown("DashWheel"));

    SteeringWheel& wheel = *controls->steeringWheel[0];
    Input::TouchDown(0, Vec2(1600, 650));  // top of the wheel
    // The touch starts 150 above the wheel's centre at (1600, 500); the drag is measured from
    // there.
    Frames(1);
    Input::TouchMove(0, Vec2(1750, 500));  // dragged round a quarter turn to the right
    Frames(2);
    EXPECT_NEAR(wheel.Angle(), 90, 1e-3f);
    // Full lock is 200 degrees, so a quarter turn gives 90 / 200 = 0.45.
    EXPECT_NEAR(OnScreen().steer, 0.45f, 1e-4f);
    // A turn to the right is negative about z. DeltaAngle compares on the circle, so 270 and -90
    // count as the same angle.
    EXPECT_NEAR(math::DeltaAngle(0, wheel.Xform().LocalEulerAngles().z), -90, 1e-3f);
    // Round and round: stops at full lock.
    for (Vec2 p : {Vec2(1600, 350), Vec2(1450, 500), Vec2(1600, 650), Vec2(1750, 500)}) {
        // Each point is a further quarter turn to the right. Unclamped, the wheel would reach 90 +
        // 4 * 90 = 450 degrees; steps under half a turn keep the direction unambiguous.
        Input::TouchMove(0, p);
        Frames(1);
    }
    EXPECT_NEAR(wheel.Angle(), 200, 1e-3f);
    Frames(1);
    EXPECT_NEAR(OnScreen().steer, 1, 1e-4f);

    Input::TouchUp(0, Vec2(1750, 500));
    Frames(30);  // released at the first of them: 350 degrees a second back toward the centre
    EXPECT_NEAR(wheel.Angle(), 200 - 350 * 0.5f, 1e-3f);
    // The 25 degrees left need about 5 frames at 350 degrees a second, so ten also show that the
    // wheel stops at the centre without swinging past it.
    Frames(10);
    EXPECT_EQ(wheel.Angle(), 0);
    EXPECT_EQ(OnScreen().steer, 0);
}

struct TiltCase {
    float x;      // sideways tilt in g
    float steer;  // with full lock at 0.5 g
};

TEST_F(OnScreenControlsTest, TiltSteeringFollowsTheAccelerometerUpToFullLock) {
    KitSettings::useAccelerometerForSteering = true;
    Play();
    // Steer is x / 0.5, clamped to -1..1: -0.1 gives -0.2, while 0.9 would give 1.8 and is held at
    // 1.
    const TiltCase cases[] = {{0, 0}, {0.25f, 0.5f}, {-0.1f, -0.2f}, {0.9f, 1}, {-2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Input::SetAcceleration(Vec3(c.x, 0, -1));
        Frames(1);
        EXPECT_NEAR(OnScreen().steer, c.steer, 1e-5f);
    }
    EXPECT_FALSE(Shown("Left"));
    EXPECT_FALSE(Shown("Wheel"));
}

TEST_F(OnScreenControlsTest, TheKeyboardTypeHidesTheControlsAndTheWheelPanelShowsOnlyForWheelSteering) {
    SceneObject& panel = Make("WheelPanel", S().Find("/Canvas/Controls"));
    controls->steeringWheelPanel.Reset(&panel);
    KitSettings::controllerType = ControllerType::Keyboard;
    // Wheel steering is on from the start, so it is the keyboard type alone that keeps the panel
    // hidden.
    KitSettings::useSteeringWheelForSteering = true;
    Play();
    Frames(1);
    EXPECT_FALSE(Shown("Gas"));
    EXPECT_FALSE(Shown("Brake"));
    EXPECT_FALSE(Shown("Left"));
    EXPECT_EQ(OnScreen().throttle, 0);
    EXPECT_FALSE(Shown("WheelPanel"));
    // Changed during play: the controls take up the new type within a frame, without a restart.
    KitSettings::controllerType = ControllerType::Mobile;
    Frames(1);
    EXPECT_TRUE(Shown("Gas"));
    EXPECT_FALSE(Shown("Left"));
    EXPECT_TRUE(Shown("WheelPanel"));
    KitSettings::useSteeringWheelForSteering = false;
    Frames(1);
    EXPECT_TRUE(Shown("Left"));
    EXPECT_FALSE(Shown("WheelPanel"));
}

// Plays the game's part: it counts the calls, swaps the first wheel for the second on every
// update, and names index 1 as the wheel to steer by.
class DashboardWheel : public ControlsExtension {
  public:
    void OnControlsEnabled(OnScreenControls&) override { ++enabled; }
    void ControlsUpdate(OnScreenControls& c) override {
        ++updates;
        // With switching off, the update is still counted but the wheels' active flags stay
        // untouched.
        if (!switchWheels) return;
        c.steeringWheel[0]->Object().SetActive(false);
        c.steeringWheel[1]->Object().SetActive(true);
    }
    int SteeringWheelIndex(OnScreenControls&) override { return 1; }
    int enabled = 0, updates = 0;
    bool switchWheels = true;
};

TEST_F(OnScreenControlsTest, TheGamesHooksChooseTheWheelAndTheBrakeButtonReturnsToItsStart) {
    auto ext = std::make_shared<DashboardWheel>();
    // Installed before Play so that the enabling of the controls is seen; the test keeps its own
    // pointer to read the counters.
    ControlsHooks::extension = ext;
    KitSettings::useSteeringWheelForSteering = true;
    auto* brakeRect = controls->brakeButton->GetComponent<RectTransform>();
    Play();
    Frames(1);
    EXPECT_EQ(ext->enabled, 1);
    EXPECT_EQ(ext->updates, 1);
    EXPECT_FALSE(Shown("Wheel"));
    EXPECT_TRUE(Shown("DashWheel"));
    EXPECT_EQ(controls->brakeButtonInitialPosition, Vec2(1600, 150));

    // The dashboard wheel steers now.
    Input::TouchDown(0, Vec2(1600, 650));
    Frames(1);
    Input::TouchMove(0, Vec2(1450, 500));  // a quarter turn to the left
    Frames(2);
    // The mirror of the drag to the right: -90 / 200 = -0.45, read from the second wheel while the
    // first is hidden.
    EXPECT_NEAR(OnScreen().steer, -0.45f, 1e-4f);

    // Moves the button away from its recorded start, so that the reset has something to undo.
    brakeRect->anchoredPosition = Vec2(400, 150);
    controls->ResetBrakeButtonPosition();
    EXPECT_EQ(brakeRect->anchoredPosition, Vec2(1600, 150));

    // Button steering: the kit leaves the wheels as the game set them.
    KitSettings::useSteeringWheelForSteering = false;
    // Without this the hook would show the second wheel again each frame, and the check below
    // could not tell whether the kit had left it alone.
    ext->switchWheels = false;
    Frames(1);
    EXPECT_TRUE(Shown("DashWheel"));
    EXPECT_TRUE(Shown("Left"));
}

}  // namespace
}  // namespace ah::test

// The on-screen joystick's vector and the named axes' fallback order.
#include "../ui/UiFixture.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"

namespace ah::test {
namespace {

class JoystickTest : public UiFixture {
  protected:
    // A 200 x 200 stick centred at (300, 300) on a 1920 x 1080 canvas: radius 100 px.
    void SetUp() override {
        UiFixture::SetUp();
        SceneObject& canvas = MakeCanvas("Canvas");
        SceneObject& o = MakeWidget("Stick", canvas, Vec2(300, 300), Vec2(200, 200));
        o.AddComponent<Image>();
        stick = &o.AddComponent<Joystick>();
        SceneObject& knob = MakeWidget("Knob", o, Vec2(100, 100), Vec2(60, 60));
        stick->handle.Reset(knob.GetComponent<RectTransform>());
    }
    Vec2 Drag(Vec2 offset) {
        Ui::PointerDown(3, Vec2(300, 300));
        Ui::PointerMove(3, Vec2(300, 300) + offset);
        return stick->Direction();
    }
    Joystick* stick = nullptr;
};

struct DragCase {
    const char* name;
    Vec2 offset;  // pixels from the centre
    Vec2 expected;
};

TEST_F(JoystickTest, TheVectorIsTheDragOverTheRadiusNeverLongerThanOne) {
    const DragCase cases[] = {
        {"half right", {50, 0}, {0.5f, 0}},
        {"full up", {0, 100}, {0, 1}},
        {"far beyond the rim", {0, -400}, {0, -1}},
        {"diagonal beyond the rim", {300, 300}, {0.70711f, 0.70711f}},
        {"diagonal inside", {30, -40}, {0.3f, -0.4f}},
        {"centre", {0, 0}, {0, 0}},
    };
    Play();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 v = Drag(c.offset);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_LE(glm::length(v), 1.f + 1e-6f);
        Ui::PointerUp(3, Vec2(300, 300) + c.offset);
        EXPECT_EQ(stick->Direction(), Vec2(0));
        EXPECT_EQ(stick->handle->anchoredPosition, Vec2(0));
    }
}

TEST_F(JoystickTest, TheKnobFollowsTheDragAndHidingTheStickLetsGo) {
    Play();
    Drag(Vec2(50, 0));
    EXPECT_EQ(stick->handle->anchoredPosition, Vec2(50, 0));
    // Only the finger that pressed it moves it.
    Ui::PointerDown(4, Vec2(1500, 500));
    Ui::PointerMove(4, Vec2(1600, 500));
    EXPECT_EQ(stick->Direction(), Vec2(0.5f, 0));
    stick->Object().SetActive(false);
    EXPECT_EQ(stick->Direction(), Vec2(0));
}

TEST_F(JoystickTest, AFedVectorStandsInUntilAFingerTakesTheStick) {
    Play();
    Input::FeedJoystick(Vec2(3, 4));  // clamped to length 1
    EXPECT_NEAR(stick->Direction().x, 0.6f, 1e-6f);
    EXPECT_NEAR(stick->Direction().y, 0.8f, 1e-6f);
    EXPECT_EQ(Drag(Vec2(-100, 0)), Vec2(-1, 0));
    Ui::PointerUp(3, Vec2(200, 300));
    Input::FeedJoystick(std::nullopt);
    EXPECT_EQ(stick->Direction(), Vec2(0));
}

TEST_F(JoystickTest, AxesReadTheRegisteredControlThenTheDeviceThenTheFedValue) {
    stick->horizontalAxisName = "Horizontal";
    stick->verticalAxisName = "Vertical";
    Play();
    Input::FeedAxis("Horizontal", 0.25f);
    Input::SetKey("d", true);
    Frames(1);
    // Registered: the stick decides, even at rest.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    Drag(Vec2(-50, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    Ui::PointerUp(3, Vec2(250, 300));

    // No live control: the device.
    stick->Object().SetActive(false);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    Input::SetPadConnected(true);
    Input::SetPadAxis(PadAxis::LeftX, -0.05f);  // inside the pad's dead zone
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);

    // Device at rest: the harness's value.
    Input::SetKey("d", false);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.25f);
    Input::SetPadAxis(PadAxis::LeftY, 0.75f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.75f);

    // A destroyed control is no longer registered (and never dangles).
    stick->Object().SetActive(true);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    S().Destroy(stick->Object());
    Frames(1);
    EXPECT_EQ(Input::RegisteredAxis("Horizontal"), nullptr);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.25f);
}

TEST_F(JoystickTest, DeviceTouchesReachTheUiAtTheStartOfTheNextFrame) {
    SceneObject& canvas = *S().Find("/Canvas");
    SceneObject& b = MakeWidget("Horn", canvas, Vec2(1500, 300), Vec2(100, 100));
    b.AddComponent<Image>();
    Bind(b.AddComponent<Button>().onPointerDown, "Note", "horn");
    Play();
    Input::TouchDown(7, Vec2(1500, 300));
    Input::TouchDown(8, Vec2(300, 350));
    EXPECT_TRUE(probe->calls.empty());  // nothing before the frame
    Frames(1);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Note(horn)"});
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_NEAR(stick->Direction().y, 0.5f, 1e-6f);  // the second finger holds the stick
    Input::TouchUp(8, Vec2(300, 350));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(stick->Direction(), Vec2(0));
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(JoystickTest, KeyEdgesLastOneFrame) {
    Play();
    Input::SetKey("Space", true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    Input::SetKey("space", false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_FALSE(Input::GetKey("space"));
}

// A key code reads what its name reads, whatever the case the key was written or named in, and
// stays valid after Input::Reset; a flood of made-up key names never makes a real key read down.
TEST_F(JoystickTest, KeyCodesReadAsTheirNames) {
    Play();
    const KeyCode space = Input::Key("SPACE"), left = Input::Key("left");
    Input::SetKey("Space", true);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(space));
    EXPECT_TRUE(Input::GetKeyDown(space));
    EXPECT_FALSE(Input::GetKey(left));
    EXPECT_FALSE(Input::GetKey(KeyCode()));
    Input::Reset();
    Frames(1);
    EXPECT_FALSE(Input::GetKey(space));
    Input::SetKey("LEFT", true);
    for (int i = 0; i < 3000; ++i) Input::SetKey("made-up " + std::to_string(i), true);
    Frames(1);
    EXPECT_TRUE(Input::GetKey(left));
    EXPECT_TRUE(Input::GetKey("Left"));
    EXPECT_FALSE(Input::GetKey(space));
    EXPECT_FALSE(Input::GetKey("made-up 2999"));  // past the table: no code, reads up
    Input::SetKey("left", false);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(left));
    EXPECT_TRUE(Input::GetKeyUp(left));
}

// An axis code reads what its name reads from each source (the stick, the device, the fed value)
// and stays valid after Input::Reset; a flood of made-up fed names stops getting codes and never
// disturbs the real axes.
TEST_F(JoystickTest, AxisCodesReadAsTheirNames) {
    const AxisCode horizontal = Input::Axis("Horizontal"), vertical = Input::Axis("Vertical");
    EXPECT_NE(horizontal, vertical);
    EXPECT_EQ(Input::Axis("Horizontal"), horizontal);
    EXPECT_NE(Input::Axis("horizontal"), horizontal);  // axis names keep their case
    EXPECT_FALSE(Input::Axis("").Valid());
    stick->horizontalAxisName = "Horizontal";
    Play();
    EXPECT_EQ(Input::RegisteredAxis(horizontal), stick);
    EXPECT_EQ(Input::RegisteredAxis(vertical), nullptr);
    Drag(Vec2(-50, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis(horizontal), -0.5f);
    Ui::PointerUp(3, Vec2(250, 300));

    Input::Reset();  // forgets the registration, keeps the codes
    EXPECT_EQ(Input::RegisteredAxis(horizontal), nullptr);
    Input::SetKey("w", true);
    Frames(1);
    EXPECT_EQ(Input::GetAxis(vertical), 1);
    EXPECT_EQ(Input::GetAxis(horizontal), 0);
    Input::SetKey("w", false);
    Frames(1);
    for (int i = 0; i < 1000; ++i) Input::FeedAxis("made-up " + std::to_string(i), 0.5f);
    Input::FeedAxis("Vertical", -0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxis(vertical), -0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxis("made-up 3"), 0.5f);
    EXPECT_EQ(Input::GetAxis("made-up 999"), 0);  // past the table: no code, reads 0
    EXPECT_FALSE(Input::Axis("made-up 999").Valid());
    EXPECT_EQ(Input::GetAxis(AxisCode()), 0);
}

}  // namespace
}  // namespace ah::test

// Animator clips driven by named parameters, and the parameters as fields.
#include "../ui/UiFixture.h"
#include "platform/animation/Animator.h"

namespace ah::test {
namespace {

// Clips are given as JSON on an animator that sits on Gate, and their target paths start from
// there: "." is the gate itself, "./Bar" or "Bar" its child. Tests set parameters, run frames and
// read the resulting transforms, so clip, parameter and target are checked together. At 60 frames
// a second, the frame counts translate directly into fractions of a clip's duration.
class AnimatorTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        gate = &Make("Gate");
        bar = &Make("Bar", gate);
        anim = &gate->AddComponent<Animator>();
    }
    // Goes through the field setter by name, so the JSON is checked and its errors are thrown from
    // here. Calling it again replaces the earlier clips.
    void Clips(const char* json) {
        RefContext ctx{&S(), gate, "fixture", nullptr};
        SetFieldValue(*anim, "clips", Json::parse(json), ctx);
    }
    // The local angle, so a turn of the gate itself does not count.
    float BarYaw() const { return bar->Xform().LocalEulerAngles().y; }

    SceneObject* gate = nullptr;
    SceneObject* bar = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, AHoldClipTurnsTowardOpenWhileTheBoolIsTrueAndBackWhenFalse) {
    // No parameters are declared here; naming gate_open in a clip is enough for SetBool to accept
    // it.
    Clips(R"([{"kind": "hold", "param": "gate_open", "target": "./Bar", "property": "rotation",
               "from": [0, 0, 0], "to": [0, 90, 0], "duration": 1}])");
    Play();
    Frames(10);
    EXPECT_NEAR(BarYaw(), 0, 1e-3f);
    anim->SetBool("gate_open", true);
    // 90 degrees in one second is 1.5 degrees a frame, so 30 frames give 45.
    Frames(30);
    EXPECT_NEAR(BarYaw(), 45, 0.1f);
    Frames(60);
    EXPECT_NEAR(BarYaw(), 90, 0.1f);  // stays open
    anim->SetBool("gate_open", false);
    // Closing starts from where the bar stands and at the same rate: 90 - 15 * 1.5 = 67.5.
    Frames(15);
    EXPECT_NEAR(BarYaw(), 67.5f, 0.1f);
    // A paused game holds the gate where it is.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(BarYaw(), 67.5f, 0.1f);
    Time::SetTimeScale(1);
    // 45 frames would do for the remaining 67.5 degrees; the surplus shows that the bar stops at
    // its start.
    Frames(60);
    EXPECT_NEAR(BarYaw(), 0, 1e-3f);
}

TEST_F(AnimatorTest, ALoopSwingsWhileTheBoolIsTrueAtTheRateOfItsSpeedParameterAndRestsWhenFalse) {
    // The duration covers the way there and back, so the far end is reached after half a second.
    Clips(R"([{"kind": "loop", "param": "walk", "speedParam": "speed", "target": ".", "property": "position",
               "from": [0, 0, 0], "to": [0, 0.2, 0], "duration": 1}])");
    Play();
    anim->SetBool("walk", true);
    anim->SetFloat("speed", 1);
    Frames(30);  // half a cycle: at the top
    EXPECT_NEAR(gate->Xform().LocalPosition().y, 0.2f, 1e-3f);
    Frames(30);  // a whole cycle: back down
    EXPECT_NEAR(gate->Xform().LocalPosition().y, 0, 1e-3f);
    // Changed just as a cycle ends, so the next 30 frames count from the bottom: 0.5 s * 0.5 = a
    // quarter cycle.
    anim->SetFloat("speed", 0.5f);
    Frames(30);  // a quarter cycle at half speed: half way up
    EXPECT_NEAR(gate->Xform().LocalPosition().y, 0.1f, 1e-3f);
    // Unlike a hold clip, which travels back, a loop drops to its start value in the next frame,
    // exactly.
    anim->SetBool("walk", false);
    Frames(1);
    EXPECT_EQ(gate->Xform().LocalPosition().y, 0);
}

TEST_F(AnimatorTest, AOnceClipPlaysOncePerTriggerAndABlendFollowsItsFloat) {
    Clips(R"([{"kind": "once", "param": "wave", "target": "Bar", "property": "scale",
               "from": [1, 1, 1], "to": [2, 2, 2], "duration": 0.5},
              {"kind": "blend", "param": "lean", "target": ".", "property": "rotation",
               "from": [0, 0, -10], "to": [0, 0, 10]}])");
    Play();
    anim->SetTrigger("wave");
    // 15 of 30 frames is half way from 1 to 2. At the end the scale returns to 1 and does not stay
    // at 2.
    Frames(15);
    EXPECT_NEAR(bar->Xform().LocalScale().x, 1.5f, 1e-3f);
    Frames(15);
    EXPECT_EQ(bar->Xform().LocalScale().x, 1);
    Frames(30);
    EXPECT_EQ(bar->Xform().LocalScale().x, 1);  // used up, no replay
    EXPECT_FALSE(anim->GetBool("wave"));

    // A blend has no duration; the float is the position between the ends: -10 + 0.75 * 20 = 5.
    anim->SetFloat("lean", 0.75f);
    Frames(1);
    // Euler angles may come back as 350 for -10; DeltaAngle turns them into signed differences.
    EXPECT_NEAR(math::DeltaAngle(0, gate->Xform().LocalEulerAngles().z), 5, 1e-3f);
    anim->SetFloat("lean", 4);  // clamped to the end
    Frames(1);
    EXPECT_NEAR(math::DeltaAngle(0, gate->Xform().LocalEulerAngles().z), 10, 1e-3f);
}

TEST_F(AnimatorTest, ParametersReadAndWriteAsFieldsAndUnknownOnesAreReported) {
    RefContext ctx{&S(), gate, "fixture", nullptr};
    // The JSON type fixes the parameter's type: false declares a bool, and 0 a float, which is why
    // 0.5 can be stored later.
    SetFieldValue(*anim, "parameters", Json::parse(R"({"door_open": false, "speed": 0})"), ctx);
    Play();
    SetFieldValue(*anim, "door_open", true, ctx);
    EXPECT_TRUE(anim->GetBool("door_open"));
    EXPECT_EQ(GetFieldValue(*anim, "door_open"), true);
    SetFieldValue(*anim, "speed", 0.5, ctx);
    EXPECT_EQ(GetFieldValue(*anim, "speed"), 0.5);
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0.5f);
    // The parameter shares only a word with the animator's own playback speed, which must stay
    // untouched.
    EXPECT_EQ(anim->playbackSpeed, 1);
    EXPECT_EQ(GetFieldValue(*anim, "parameters")["door_open"], true);

    // Access by field name throws on an unknown name or wrong type, while the Set methods below
    // only log and leave the values as they were.
    EXPECT_THROW(GetFieldValue(*anim, "no_such"), std::invalid_argument);
    EXPECT_THROW(SetFieldValue(*anim, "door_open", "wide", ctx), std::invalid_argument);

    anim->SetBool("gate_open", true);
    EXPECT_TRUE(Log::Contains("Parameter 'gate_open' does not exist."));
    EXPECT_FALSE(anim->GetBool("gate_open"));
    anim->SetFloat("door_open", 3);  // wrong type: refused, reported
    EXPECT_TRUE(anim->GetBool("door_open"));
    EXPECT_TRUE(Log::Contains("Parameter 'door_open' has another type."));
}

TEST_F(AnimatorTest, BadClipsAreLoadErrorsAndAMissingTargetIsLoggedOnceWhileOtherClipsRun) {
    // In turn: an unknown kind, no parameter, a vector of two numbers and an unknown key.
    EXPECT_THROW(Clips(R"([{"kind": "spin", "param": "x"}])"), std::invalid_argument);
    EXPECT_THROW(Clips(R"([{"kind": "hold"}])"), std::invalid_argument);
    EXPECT_THROW(Clips(R"([{"param": "x", "to": [1, 2]}])"), std::invalid_argument);
    EXPECT_THROW(Clips(R"([{"param": "x", "colour": 1}])"), std::invalid_argument);

    // Without a kind, property or start, a clip acts as a hold that rotates from zero. Duration 0
    // jumps to the end within one frame.
    Clips(R"([{"param": "open", "target": "./Missing", "to": [0, 90, 0], "duration": 0},
              {"param": "open", "target": "./Bar", "to": [0, 90, 0], "duration": 0}])");
    Play();
    anim->SetBool("open", true);
    Frames(3);
    EXPECT_NEAR(BarYaw(), 90, 1e-3f);
    // Three frames ran with the target missing, but it is reported once, not in each frame.
    EXPECT_EQ(Log::Count("clip target ./Missing"), 1);
}

// Clips replaced or parameters re-declared while the animator runs: the clips read the
// parameters they name now, not the ones of before.
TEST_F(AnimatorTest, ReplacedClipsAndRedeclaredParametersDriveTheClipsFromThenOn) {
    // Duration 0 lets one frame show which parameter drives the bar, with no travel in between.
    Clips(R"([{"kind": "hold", "param": "open", "target": "./Bar", "to": [0, 90, 0], "duration": 0}])");
    Play();
    anim->SetBool("open", true);
    Frames(1);
    EXPECT_NEAR(BarYaw(), 90, 1e-3f);
    // As many clips as before, naming another parameter.
    Clips(R"([{"kind": "hold", "param": "lift", "target": "./Bar", "to": [0, 45, 0], "duration": 0}])");
    Frames(1);
    EXPECT_NEAR(BarYaw(), 0, 1e-3f);  // "lift" is off, whatever "open" says
    anim->SetBool("lift", true);
    Frames(1);
    EXPECT_NEAR(BarYaw(), 45, 1e-3f);
    // The scene sets the parameter anew: the clip follows the new value.
    RefContext ctx{&S(), gate, "fixture", nullptr};
    // Declaring a parameter again overwrites its current value, here true, with the declared
    // false.
    SetFieldValue(*anim, "parameters", Json::parse(R"({"lift": false})"), ctx);
    Frames(1);
    EXPECT_NEAR(BarYaw(), 0, 1e-3f);
}

}  // namespace
}  // namespace ah::test

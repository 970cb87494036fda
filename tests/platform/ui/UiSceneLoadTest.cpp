// A UI scene written as data loads through the JSON loader: widget fields, bindings to bindable
// methods, assets by path, animator clips; and a bad clip is a load error naming the field.
#include "UiFixture.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace ah::test {
namespace {

// Each binding names a target object by path, a component on it, a method and an optional arg.
// Gate's clip turns its child Bar to 90 degrees over 0.5 seconds once gate_open is true. The
// onClick arg "none" is not among the animator's parameters, so the click leaves a log message
// that the test can look for.
constexpr const char* kScene = R"({
  "scene": "UiData",
  "objects": [
    { "name": "Gate", "children": [ { "name": "Bar" } ],
      "components": [ { "type": "Animator", "parameters": { "gate_open": false },
        "clips": [ { "kind": "hold", "param": "gate_open", "target": "./Bar",
                     "from": [0, 0, 0], "to": [0, 90, 0], "duration": 0.5 } ] } ] },
    { "name": "Horn", "components": [ { "type": "AudioSource", "clip": "audio/horn.wav", "playOnAwake": false } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
      "children": [
        { "name": "Open", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200],
              "sizeDelta": [100, 100] },
            { "type": "Image", "sprite": "sprites/open.png", "color": [1, 1, 1, 0.5] },
            { "type": "Button",
              "onClick": [ { "ref": "/Gate", "component": "Animator", "method": "SetTrigger", "arg": "none" } ],
              "onPointerDown": [ { "ref": "/Horn", "component": "AudioSource", "method": "Play" } ],
              "onPointerUp": [ { "ref": "/Horn", "component": "AudioSource", "method": "Stop" } ] } ],
          "children": [ { "name": "Label", "components": [
              { "type": "RectTransform" }, { "type": "Text", "text": "OPEN", "fontSize": 40, "alignment": 4 } ] } ] },
        { "name": "Hold", "components": [
            { "type": "RectTransform" }, { "type": "Slider", "value": 2.5, "maxValue": 3 } ] },
        { "name": "Sound", "components": [ { "type": "RectTransform" }, { "type": "Toggle", "isOn": false } ] }
      ] }
  ]
})";

class UiSceneLoadTest : public UiFixture {};

TEST_F(UiSceneLoadTest, WidgetsBindingsAssetsAndClipsLoadFromTheSceneFile) {
    // The assets directory does not exist, yet the load must still succeed: a sprite or sound
    // without a file is not a load error.
    SceneLoadResult r = LoadSceneText("/nonexistent-assets", "UiData", kScene, "scenes/UiData.json");
    // Reports each load error as its own failure before the assertion below ends the test, so a
    // broken scene shows all its messages at once.
    for (auto& e : r.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(r.Ok());
    // The scene moves into the engine and r.scene is empty afterwards, so later lookups go through
    // ActiveScene().
    engine.ActivateScene(std::move(r.scene));
    Scene& s = *engine.ActiveScene();

    auto* label = s.Find("/Canvas/Open/Label")->GetComponent<Text>();
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->fontSize, 40);
    auto* image = s.Find("/Canvas/Open")->GetComponent<Image>();
    // The sprite is present although its file is missing, and it keeps the path it was asked for.
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->path, "sprites/open.png");
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FLOAT_EQ(s.Find("/Canvas/Hold")->GetComponent<Slider>()->Value(), 2.5f);
    EXPECT_FALSE(s.Find("/Canvas/Sound")->GetComponent<Toggle>()->IsOn());

    // Pressing the button sounds the horn; releasing it stops it; the click goes to the animator.
    auto* horn = s.Find("/Horn")->GetComponent<AudioSource>();
    // Open is anchored to the lower-left corner with size 100 at (200, 200), so it covers 150 to
    // 250 on both axes and this point is its middle.
    Ui::PointerDown(0, Vec2(200, 200));
    EXPECT_TRUE(horn->IsPlaying());
    Ui::PointerUp(0, Vec2(200, 200));
    EXPECT_FALSE(horn->IsPlaying());
    // The count stays at 1 after the release, so neither the release nor the click started the
    // horn again.
    EXPECT_EQ(horn->plays, 1);
    EXPECT_TRUE(Log::Contains("Parameter 'none' does not exist."));

    auto* anim = s.Find("/Gate")->GetComponent<Animator>();
    anim->SetBool("gate_open", true);
    // 30 frames of 1/60 second are 0.5 seconds, the clip's full duration.
    Frames(30);
    EXPECT_NEAR(s.Find("/Gate/Bar")->Xform().LocalEulerAngles().y, 90, 0.1f);
}

TEST_F(UiSceneLoadTest, ABadClipFailsTheLoadWithTheFieldNamed) {
    std::string text = kScene;
    // The 14 is the length of the text being replaced, quotes included, so the JSON stays well
    // formed and the clip kind alone is wrong.
    text.replace(text.find("\"kind\": \"hold\""), 14, "\"kind\": \"spin\"");
    SceneLoadResult r = LoadSceneText("/nonexistent-assets", "UiData", text, "scenes/UiData.json");
    EXPECT_FALSE(r.Ok());
    // Fatal, because errors[0] is read next.
    ASSERT_EQ(r.errors.size(), 1u);
    // The message leads from the object's path through component and field to the clip's index and
    // the bad key.
    EXPECT_NE(r.errors[0].find("/Gate: Animator.clips: clips[0]: kind: unknown clip kind spin"),
              std::string::npos)
        << r.errors[0];
}

}  // namespace
}  // namespace ah::test

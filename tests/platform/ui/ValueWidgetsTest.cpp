// Toggles and sliders: change events as the player makes them, values kept in range.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace ah::test {
namespace {

class ValueWidgetsTest : public UiFixture {
  protected:
    // The base set-up has to run first, since it registers the types and creates the scene that
    // MakeCanvas builds in.
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas("Canvas");
    }
    SceneObject* canvas = nullptr;
};

TEST_F(ValueWidgetsTest, ToggleFiresItsNewValueOnEveryChangeAndOnlyThen) {
    SceneObject& o = MakeWidget("Sound", *canvas, Vec2(500, 500), Vec2(100, 100));
    o.AddComponent<Image>();
    auto& toggle = o.AddComponent<Toggle>();
    // The centre is measured from the parent's lower-left corner, so (50, 50) is the middle of the
    // 100 by 100 toggle.
    SceneObject& check = MakeWidget("Check", o, Vec2(50, 50), Vec2(40, 40));
    toggle.graphic.Reset(&check.AddComponent<Image>());
    Bind(toggle.onValueChanged, "Flag");
    // Set up while loading: no event.
    toggle.SetIsOn(false);
    Play();
    EXPECT_TRUE(probe->calls.empty());
    // The graphic's enabled state mirrors the toggle's value; the object itself stays active.
    EXPECT_FALSE(check.GetComponent<Image>()->IsEnabled());

    EXPECT_TRUE(Ui::SetToggle(toggle, true));
    // The result is true although nothing changed, so it does not report a change.
    EXPECT_TRUE(Ui::SetToggle(toggle, true));  // no change, no event
    // The toggle is on by now, so this tap turns it off and produces the Flag(false).
    Ui::TapAt(Vec2(500, 500));                 // a tap flips it
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Flag(true)", "Flag(false)"}));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check.GetComponent<Image>()->IsEnabled());

    toggle.interactable = false;
    // A toggle that is not interactable refuses the call with false, keeps its value and fires
    // nothing, so the call count stays at 2.
    EXPECT_FALSE(Ui::SetToggle(toggle, true));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(probe->calls.size(), 2u);
}

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float set;
    float expected;
};

TEST_F(ValueWidgetsTest, SliderKeepsItsValueInRange) {
    const SliderCase cases[] = {
        {"inside", 0, 3, false, 1.25f, 1.25f},
        {"fraction kept", 0, 1, false, 0.016667f, 0.016667f},
        {"above max", 0, 3, false, 7, 3},
        {"below min", 0, 3, false, -2, 0},
        {"negative range", -5, -1, false, 0, -1},
        {"whole numbers round", 0, 10, true, 3.6f, 4},
        {"infinity clamps", 0, 3, false, INFINITY, 3},
        {"NaN is ignored", 0, 3, false, NAN, 0.5f},
    };
    SceneObject& o = MakeWidget("Bar", *canvas, Vec2(960, 100), Vec2(400, 20));
    auto& slider = o.AddComponent<Slider>();
    Play();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        // A known starting value makes the NaN case checkable: its expected 0.5 is this value left
        // untouched.
        slider.SetValueWithoutNotify(0.5f);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected);
    }
}

TEST_F(ValueWidgetsTest, SliderNotifiesChangesTakesDragsAndReclampsWhenItsRangeShrinks) {
    SceneObject& o = MakeWidget("Bar", *canvas, Vec2(960, 100), Vec2(400, 20));  // x 760..1160
    o.AddComponent<Image>();
    auto& slider = o.AddComponent<Slider>();
    SceneObject& fill = MakeWidget("Fill", o, Vec2(0), Vec2(0));
    slider.fillRect.Reset(fill.GetComponent<RectTransform>());
    Bind(slider.onValueChanged, "Amount");
    // The range comes after the value while loading: the value is not clamped by the default range.
    slider.SetValue(2.5f);
    slider.maxValue = 3;
    Play();
    EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
    EXPECT_TRUE(probe->calls.empty());

    slider.SetValue(2.5f);  // unchanged: no event
    // The 9 is clamped to the maximum 3 before the event fires, so the binding receives 3 and not
    // 9.
    slider.SetValue(9);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Amount(3.000000)"});

    // Field access by name goes through the same clamping.
    RefContext ctx{&S(), &o, "", nullptr};
    // -4 lies below the minimum, so the field reads back as 0.
    SetFieldValue(slider, "value", -4, ctx);
    EXPECT_EQ(GetFieldValue(slider, "value"), 0);

    // The bar starts at x 760 and is 400 wide: (860 - 760) / 400 = 0.25, and a quarter of the
    // range 0 to 3 is 0.75.
    Ui::PointerDown(0, Vec2(860, 100));  // a quarter of the way along
    Ui::PointerUp(0, Vec2(860, 100));
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    Frames(1);
    // The fill's right anchor holds the value's share of the range, 0.75 / 3 = 0.25, checked after
    // one frame has run.
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 0.25f);

    slider.maxValue = 0.5f;
    // Neither SetValue nor a frame comes between, so shrinking the range must already show in the
    // next read.
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
}

TEST_F(ValueWidgetsTest, AMissingSpriteStillLoadsByNameAndAPngGivesItsSize) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("ah_sprites_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites");
    {
        // Signature and IHDR of a 64 x 32 picture are all the loader reads.
        const unsigned char png[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                       'I',  'H', 'D', 'R', 0,    0,    0,    64,   0, 0, 0, 32};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the sprite is loaded.
        std::ofstream(dir / "sprites/lock.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png), 24);
    }
    engine.SetAssetsDir(dir.string());
    Assets::Clear();
    auto lock = Assets::Get<Sprite>("sprites/lock.png");
    EXPECT_TRUE(lock->found);
    EXPECT_EQ(lock->width, 64);
    EXPECT_EQ(lock->height, 32);
    auto none = Assets::Get<Sprite>("sprites/none.png");
    // A missing file still gives an object; callers tell it apart by found, not by null.
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->found);
    EXPECT_EQ(none->path, "sprites/none.png");
    EXPECT_TRUE(Log::Contains("Sprite sprites/none.png not found"));
    Assets::Clear();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ah::test

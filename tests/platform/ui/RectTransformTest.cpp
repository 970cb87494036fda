// Layout of rect transforms through the parent chain and the canvas scale.
#include "UiFixture.h"
#include "platform/ui/RectTransform.h"

namespace ah::test {
namespace {

class RectTransformTest : public UiFixture {};

struct LayoutCase {
    const char* name;
    Vec2 screen;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // screen pixels
};

// Each expected rect follows from the anchors, then the size, then the scale. Stretched: the
// anchors span 1920 units, sizeDelta -40 leaves 1880, and the centred pivot puts 20 on either
// side. Half-size screen: the scale is 0.5, so 100 units right of centre is 480 + 50 = 530, and a
// 200-unit width covers 480 to 580.
TEST_F(RectTransformTest, ScreenRectFollowsAnchorsPivotAndCanvasScale) {
    const LayoutCase cases[] = {
        {"centred box",
         {1920, 1080},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {{860, 490}, {1060, 590}}},
        {"stretched with margins",
         {1920, 1080},
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {{20, 10}, {1900, 1070}}},
        {"top-left corner, pivot at its corner",
         {1920, 1080},
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -10},
         {300, 120},
         {{10, 950}, {310, 1070}}},
        {"half-size screen scales down",
         {960, 540},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 0},
         {200, 100},
         {{480, 245}, {580, 295}}},
        {"wider screen blends width and height",
         {3840, 1080},
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 100},
         {100, 100},
         // scale = 2^((log2 2 + log2 1) / 2) = sqrt 2
         {{141.421f, 141.421f}, {282.843f, 282.843f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ui::SetScreenSize(c.screen);
        // A fresh scene per case drops the previous canvas and widget. S() hands out scene_ for as
        // long as it is set, so the Make helpers build in this one.
        scene_ = std::make_unique<Scene>("Layout");
        SceneObject& canvas = MakeCanvas("Canvas");
        SceneObject& w = Make("W", &canvas);
        auto& rt = w.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        Rect r = rt.ScreenRect();
        // The tolerance is needed because the sqrt 2 case is written to three decimals.
        EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-2f);
        EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-2f);
        EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-2f);
        EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-2f);
    }
}

TEST_F(RectTransformTest, NestedRectsLayOutInTheirParentAndOffsetsRoundTrip) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = MakeWidget("Panel", canvas, Vec2(400, 300), Vec2(400, 200));  // (200,200)-(600,400)
    SceneObject& plain = Make("Group", &panel);  // no rect: passes its parent's rect through
    // The anchors take the right half of the panel, (400,200)-(600,400), since Group adds no rect
    // of its own. A sizeDelta of -20 makes that 180 by 180 about the same centre, hence
    // (410,210)-(590,390).
    auto& child = Make("Child", &plain).AddComponent<RectTransform>();
    child.anchorMin = Vec2(0.5f, 0);
    child.anchorMax = Vec2(1, 1);
    child.sizeDelta = Vec2(-20, -20);
    Rect r = child.ScreenRect();
    EXPECT_EQ(r, (Rect{{410, 210}, {590, 390}}));

    // Zero offsets put both corners back on the anchor corners, so the margin of 10 disappears.
    child.SetOffsetMin(Vec2(0, 0));
    child.SetOffsetMax(Vec2(0, 0));
    EXPECT_EQ(child.ScreenRect(), (Rect{{400, 200}, {600, 400}}));
    EXPECT_EQ(child.OffsetMin(), Vec2(0));

    // The transform's scale shrinks the rect about its pivot (buttons that pulse).
    panel.Xform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
    // The pivot stays at (400, 300) while 400 by 200 becomes 200 by 100.
    EXPECT_EQ(panel.GetComponent<RectTransform>()->ScreenRect(), (Rect{{300, 250}, {500, 350}}));
}

}  // namespace
}  // namespace ah::test

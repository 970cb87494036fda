// Every control a player can tap, on every panel of both shipped scenes, at the screen sizes the
// game is played at: 19.5:9 and 20:9 phones held sideways, a 16:9 and a 4:3 window. Each must be
// on screen, at least 48 dp on its short side, at least 8 dp from its neighbours, clear of the ad
// banner, and reachable (a tap on its centre lands on it, unless a full-screen panel is over it on
// purpose); every text shown stays on the screen and clear of the banner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HarnessRig.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/LocalAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Ui.h"

namespace ah::test {
namespace {

struct Screen {
    const char* name;
    Vec2 pixels;
    float pxPerDp;
};

// The phones: 2340x1080 pixels over a 6-inch diagonal is 430 dpi, 2.69 pixels per dp; the taller
// 2400x1080 over 6.5 inches 405 dpi. Windows are taken at the 160 dpi of one pixel per dp.
const Screen kScreens[] = {
    {"phone 19.5:9", {2340, 1080}, std::hypot(2340.f, 1080.f) / 6.f / 160.f},
    {"phone 20:9", {2400, 1080}, std::hypot(2400.f, 1080.f) / 6.5f / 160.f},
    {"window 16:9", {1280, 720}, 1.f},
    {"window 4:3", {1024, 768}, 1.f},
};

class Layout : public HarnessRig {
  protected:
    void TearDown() override {
        Ui::SetScreenSize(Vec2(1920, 1080));
        HarnessRig::TearDown();
    }
    void WaitFor(const std::string& path, int frames = 900) {
        for (int i = 0; i < frames && !Active(path); ++i) Frames(1);
        ASSERT_TRUE(Active(path)) << path << " never showed";
    }

    /// Checks the controls shown now at every screen size; `state` names the situation.
    void Audit(const std::string& state) {
        if (getenv("AH_LAYOUT_LIST")) std::cerr << "== " << state << "\n";
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(state + " on the " + s.name);
            Ui::SetScreenSize(s.pixels);
            AuditAt(s);
        }
        Ui::SetScreenSize(Vec2(1920, 1080));
    }

  private:
    struct Control {
        Component* widget;
        Rect rect;
    };
    static bool IsAncestorOf(const SceneObject& a, const SceneObject& o) {
        for (const Transform* t = &o.Xform(); t; t = t->Parent())
            if (&t->Object() == &a) return true;
        return false;
    }
    // `over` belongs to a full-screen panel that does not hold `widget`.
    static bool UnderModal(SceneObject& over, SceneObject& widget, float screenArea) {
        for (Transform* t = &over.Xform(); t; t = t->Parent()) {
            auto* rt = t->Object().GetComponent<RectTransform>();
            if (!rt || IsAncestorOf(t->Object(), widget)) continue;
            Vec2 sz = rt->ScreenRect().Size();
            if (sz.x * sz.y >= 0.9f * screenArea) return true;
        }
        return false;
    }
    void AuditAt(const Screen& s) {
        const float screenArea = s.pixels.x * s.pixels.y;
        std::vector<Control> shown;
        std::vector<Component*> widgets;
        for (Button* b : engine.ActiveScene()->FindObjectsOfType<Button>()) widgets.push_back(b);
        for (Toggle* t : engine.ActiveScene()->FindObjectsOfType<Toggle>()) widgets.push_back(t);
        for (Component* w : widgets) {
            auto* sel = dynamic_cast<Selectable*>(w);
            auto* rt = w->Object().GetComponent<RectTransform>();
            auto* g = w->Object().GetComponentInChildren<Graphic>();
            if (!sel || !sel->IsOperable() || !rt || !g) continue;
            Rect r = rt->ScreenRect();
            Vec2 size = r.Size();
            if (size.x * size.y >= 0.9f * screenArea) continue;  // a tap-anywhere backdrop
            std::string name = w->Object().Path();
            // Wholly off the screen: a page of a paged strip that is not shown.
            if (r.max.x <= 0 || r.min.x >= s.pixels.x || r.max.y <= 0 || r.min.y >= s.pixels.y) continue;
            // Reachable: a tap on the centre reaches it, or a modal (a full-screen panel that is
            // none of its own panels) is over it.
            Graphic* hit = Ui::Raycast(r.Center());
            PointerEventHandler* h = Ui::HandlerFor(hit);
            if (!h || &h->HandlerComponent() != w) {
                if (hit && UnderModal(hit->Object(), w->Object(), screenArea)) continue;
                ADD_FAILURE() << name << " is covered by "
                              << (hit ? hit->Object().Path() : std::string("nothing"));
                continue;
            }
            EXPECT_GE(r.min.x, -0.5f) << name << " leaves the screen on the left";
            EXPECT_GE(r.min.y, -0.5f) << name << " leaves the screen at the bottom";
            EXPECT_LE(r.max.x, s.pixels.x + 0.5f) << name << " leaves the screen on the right";
            EXPECT_LE(r.max.y, s.pixels.y + 0.5f) << name << " leaves the screen at the top";
            float shortSide = std::min(size.x, size.y) / s.pxPerDp;
            EXPECT_GE(shortSide, 47.5f) << name << " is " << shortSide << " dp on its short side";
            shown.push_back({w, r});
        }
        EXPECT_FALSE(shown.empty()) << "nothing to tap";
        // The ad banner covers no control.
        if (LocalAdService* ads = LocalAdService::Instance()) {
            AdOverlayView ad = AdOverlay::View(*ads, s.pixels);
            for (const Control& k : shown)
                if (ad.banner) {
                    const Rect& b = ad.bannerRect;
                    bool apart = k.rect.max.x <= b.min.x || k.rect.min.x >= b.max.x ||
                                 k.rect.max.y <= b.min.y || k.rect.min.y >= b.max.y;
                    EXPECT_TRUE(apart) << k.widget->Object().Path() << " is under the ad banner";
                }
        }
        // Every text shown keeps its line on the screen (a title pushed off the top of a wide phone),
        // and no line of it lies under the ad banner: its box, narrowed to the line's height,
        // stays clear of the banner (a title's box spans the room it is centred in).
        const AdOverlayView ad = LocalAdService::Instance()
                                     ? AdOverlay::View(*LocalAdService::Instance(), s.pixels)
                                     : AdOverlayView{};
        for (Text* t : engine.ActiveScene()->FindObjectsOfType<Text>()) {
            auto* rt = t->Object().GetComponent<RectTransform>();
            Canvas* canvas = Canvas::RootOf(t->Object());
            if (!rt || !canvas || !t->IsActiveAndEnabled() || t->text.empty()) continue;
            Rect r = rt->ScreenRect();
            if (r.max.x <= 0 || r.min.x >= s.pixels.x || r.max.y <= 0 || r.min.y >= s.pixels.y)
                continue;  // a page
            float half = 0.6f * static_cast<float>(t->fontSize) * canvas->ScaleFactor();
            float cy = r.Center().y;
            EXPECT_GE(cy - half, -0.5f)
                << t->Object().Path() << " \"" << t->text << "\" leaves the screen at the bottom";
            EXPECT_LE(cy + half, s.pixels.y + 0.5f)
                << t->Object().Path() << " \"" << t->text << "\" leaves the screen at the top";
            if (!ad.banner) continue;
            const Rect& b = ad.bannerRect;
            const float lineTop = std::min(r.max.y, cy + half), lineBottom = std::max(r.min.y, cy - half);
            EXPECT_TRUE(r.max.x <= b.min.x || r.min.x >= b.max.x || lineTop <= b.min.y ||
                        lineBottom >= b.max.y)
                << t->Object().Path() << " \"" << t->text << "\" is under the ad banner";
        }
        if (getenv("AH_LAYOUT_LIST"))
            for (auto& k : shown)
                std::cerr << s.name << " " << k.widget->Object().Path() << " " << k.rect.min.x << ","
                          << k.rect.min.y << " " << k.rect.max.x << "," << k.rect.max.y << "\n";
        const float gap = 8 * s.pxPerDp;
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Rect& a = shown[i].rect;
                const Rect& b = shown[j].rect;
                // One inside the other is a control within a control (a tile's own button).
                float dx = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
                float dy = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
                float apart = std::max(dx, dy);
                EXPECT_GE(apart + 0.5f, gap)
                    << shown[i].widget->Object().Path() << " and " << shown[j].widget->Object().Path()
                    << " are " << apart / s.pxPerDp << " dp apart";
            }
    }

  protected:
};

TEST_F(Layout, MenuPanels) {
    store.SetInt("TotalCash", 100000);
    Do({{"cmd", "load"}, {"scene", "MainMenu"}});
    WaitFor("/Canvas/MMPanel/PlayBtn");
    Frames(30);
    Audit("main menu");
    ASSERT_TRUE(Click("/Canvas/MMPanel/SettingBtn"));
    Audit("settings");
    ASSERT_TRUE(Click("/Canvas/SettingPanel/BackBtn"));
    ASSERT_TRUE(Click("/Canvas/MMPanel/ExitBtn"));
    Audit("exit");
    ASSERT_TRUE(Click("/Canvas/ExitPanel/NoBtn"));
    ASSERT_TRUE(Click("/Canvas/MMPanel/PlayBtn"));
    WaitFor("/Canvas/VSPanel/UIContainer/SelectBtn");
    Audit("garage");
    ASSERT_TRUE(Click("/Canvas/VSPanel/UIContainer/NextBtn"));
    Frames(5);
    Audit("garage, a truck to buy");
    ASSERT_TRUE(Click("/Canvas/VSPanel/UIContainer/PrevBtn"));
    Frames(5);
    ASSERT_TRUE(Click("/Canvas/VSPanel/UIContainer/SelectBtn"));
    WaitFor("/Canvas/MSPanel");
    Audit("mode selection");
    for (int mode : {0, 1}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ASSERT_TRUE(Click(mode == 0 ? "/Canvas/MSPanel/TruckModeBtn" : "/Canvas/MSPanel/HarbourModeBtn"));
        WaitFor("/Canvas/LSPanel");
        Frames(5);
        Audit(mode == 0 ? "truck levels" : "harbour levels");
        ASSERT_TRUE(Click("/Canvas/LSPanel/BackBtn"));
        WaitFor("/Canvas/MSPanel");
    }
    // The reward offer comes before the level: declining it starts the loading.
    ASSERT_TRUE(Click("/Canvas/MSPanel/TruckModeBtn"));
    WaitFor("/Canvas/LSPanel/RewardBtn");
    ASSERT_TRUE(Click("/Canvas/LSPanel/RewardBtn"));
    Audit("reward offer");
    ASSERT_TRUE(Click("/Canvas/LSPanel/watchVideoPanel/Box/NoThanksBtn"));
    WaitFor("/Canvas/LoadImg/StartToContinueBtn", 1200);
    Audit("loading");
}

TEST_F(Layout, LevelPanelsAndTheHud) {
    struct Case {
        int mode, level;
        const char* what;
    };
    for (const Case& c :
         {Case{0, 1, "truck level"}, Case{1, 1, "harbour level"}, Case{1, 10, "ship level"}}) {
        SCOPED_TRACE(c.what);
        Do({{"cmd", "pref"}, {"key", "ModeNo"}, {"value", c.mode}});
        Do({{"cmd", "pref"}, {"key", "LevelNo" + std::to_string(c.mode)}, {"value", c.level}});
        Do({{"cmd", "load"}, {"scene", "GamePlay"}});
        const std::string ok = "/Canvas/ObjPanel/Box/OKButton";
        WaitFor(ok, 240);
        Audit(std::string(c.what) + ", the objective");
        ASSERT_TRUE(Click(ok));
        Audit(std::string(c.what) + ", the control choice");
        ASSERT_TRUE(Click("/Canvas/HowToPlayPanel/Buttons"));
        Frames(10);
        // Everything the HUD may show at once while driving: the horn, reset, badge and cash too.
        for (const char* path :
             {"/Canvas/DrivingControls", "/Canvas/DrivingControls/HornBtn", "/Canvas/ResetPositionBtn",
              "/Canvas/LevelBadge", "/Canvas/CoinsBar", "/Canvas/TimerObject"})
            engine.ActiveScene()->Find(path)->SetActive(true);
        Audit(std::string(c.what) + ", driving controls");
        Do({{"cmd", "app"}, {"event", "back"}});
        ASSERT_TRUE(Active("/Canvas/PausePanel"));
        Audit(std::string(c.what) + ", paused");
        Do({{"cmd", "app"}, {"event", "back"}});
    }
    Do({{"cmd", "call"}, {"type", "GameManager"}, {"component", "GameManager"}, {"method", "GameComplete"}});
    Frames(5);
    Audit("level complete");
    Do({{"cmd", "load"}, {"scene", "GamePlay"}});
    WaitFor("/Canvas/ObjPanel/Box/OKButton", 240);
    Do({{"cmd", "call"}, {"type", "GameManager"}, {"component", "GameManager"}, {"method", "GameOver"}});
    Frames(5);
    Audit("level failed");
}

}  // namespace
}  // namespace ah::test

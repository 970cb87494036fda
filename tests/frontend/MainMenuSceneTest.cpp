// The shipped "MainMenu" scene: it loads and validates cleanly, and the scripted walk of
// tools/scripts/menu_to_gameplay.jsonl goes from the menu through garage, mode and level selection
// to the loading screen (and into "GamePlay" once that scene exists).
#include <fstream>

#include "MenuRig.h"
#include "ads/ConstantClass.h"
#include "frontend/LoadingController.h"
#include "frontend/TruckSelectionController.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"

using namespace ah;
using namespace ah::test;

namespace {

const std::string kAssets = AH_SOURCE_DIR "/assets";

/// Stands on the intro stop to see the intro car arrive (the stop's own component ends the intro).
struct IntroStopProbe : Component {
    double arrivedAt = -1;
    void OnTriggerEnter(Collider& other) override {
        if (arrivedAt < 0 && other.Object().CompareTag("CarAnim")) arrivedAt = Time::time();
    }
    static void Reflect(TypeBuilder<IntroStopProbe>&) {}
};

class MainMenuSceneTest : public MenuRig {
  protected:
    void SetUp() override {
        MenuRig::SetUp();
        engine.SetAssetsDir(kAssets);
    }
    /// The level scene loads in this build (it exists, and every component type it names is in).
    static bool HaveGamePlay() { return LoadSceneFile(kAssets, "GamePlay").Ok(); }

    /// Run the script's commands in order, each answered ok and each click taken; stops before
    /// the loading screen's part when there is no "GamePlay" to load.
    void Walk() {
        std::ifstream script(AH_SOURCE_DIR "/tools/scripts/menu_to_gameplay.jsonl");
        ASSERT_TRUE(script) << "script missing";
        std::string line;
        while (std::getline(script, line)) {
            if (line.rfind("// Loading screen", 0) == 0 && !HaveGamePlay()) break;
            if (Harness::IsSkippable(line)) continue;
            Json reply = Json::parse(harness.ExecuteLine(line));
            ASSERT_TRUE(reply.value("ok", false)) << line << " -> " << reply.dump();
            EXPECT_TRUE(reply.value("clicked", true)) << line;
            EXPECT_TRUE(reply.value("faults", Json::array()).empty()) << line << " -> " << reply.dump();
            EXPECT_TRUE(reply.value("problems", Json::array()).empty()) << reply.dump();
        }
    }
};

TEST_F(MainMenuSceneTest, LoadsValidatesAndStartsWithoutErrors) {
    Load("MainMenu");
    EXPECT_EQ(Run({{"cmd", "validate"}})["problems"], Json::array());
    // The start state a cold start's intro needs.
    for (const char* on : {"/mmCam", "/mm3D/carAnim", "/mm3D/plane1", "/LoadingManager", "/AdsManager"})
        EXPECT_TRUE(Obj(on).ActiveSelf()) << on;
    for (const char* off :
         {"/mm3D", "/vsCam", "/mm3D/carWithoutAnim", "/Canvas/Splash", "/Canvas/MMPanel", "/Canvas/MSPanel",
          "/Canvas/LSPanel", "/Canvas/VSPanel", "/Canvas/ExitPanel", "/Canvas/SettingPanel",
          "/Canvas/LoadImg", "/Canvas/LoadImg/StartToContinueBtn", "/Canvas/MMPanel/PromoCityBus",
          "/Canvas/MMPanel/PromoRotating", "/Canvas/MMPanel/PromoPanel", "/Canvas/LoadImg/LoadingPromo0"})
        EXPECT_FALSE(Obj(off).ActiveSelf()) << off;
    Seconds(4);
    for (const LogLine& l : Log::Since(0)) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    EXPECT_TRUE(Shown("/mm3D"));
    auto& levels = Obj("/Canvas/LSPanel/LevelBtnParent/Mode0Levels");
    auto& harbour = Obj("/Canvas/LSPanel/LevelBtnParent/Mode1Levels");
    EXPECT_EQ(levels.Xform().ChildCount(), 20);
    EXPECT_EQ(harbour.Xform().ChildCount(), 10);
}

TEST_F(MainMenuSceneTest, TheIntroCarDrivesInToItsStopAfterTheSplash) {
    Registry::Get().Add<IntroStopProbe>("TestIntroStopProbe");
    Load("MainMenu");
    auto& probe = Obj("/mm3D/IntroStop").AddComponent<IntroStopProbe>();
    Seconds(8);
    EXPECT_GT(probe.arrivedAt, 3.0);  // not before the splash has gone
    EXPECT_LT(probe.arrivedAt, 8.0);
}

TEST_F(MainMenuSceneTest, AColdStartWalksFromTheIntroToTheLevel) {
    Walk();  // the intro car's stop opens the main menu
    EXPECT_EQ(Pref("Equiped", -1), 1);
    EXPECT_EQ(Pref("LevelNo0", -1), 1);
    EXPECT_TRUE(ConstantClass::appOpenAdOneTime);
    std::vector<std::string> ads{"start",
                                 "banner top_left",
                                 "app_open_show",
                                 "hide_banner",
                                 "banner top_left",
                                 "interstitial EngineNetwork",
                                 "interstitial Admob"};
    if (HaveGamePlay()) {
        ads.push_back("banner top_left");  // the level's own, at its start
        EXPECT_EQ(engine.Scenes().ActiveSceneName(), "GamePlay");
    }
    EXPECT_EQ(AdKinds(), ads);
}

TEST_F(MainMenuSceneTest, AReturningPlayerWalksFromTheMenuToTheLevel) {
    ProcessFlags::returnMM = true;  // back from a level: the menu comes up after the splash
    ConstantClass::appOpenAdOneTime = true;
    Walk();
    EXPECT_EQ(Pref("BigTruckUnlocked1", -1), 1);
    EXPECT_EQ(Pref("TotalCash", -1), 50);
    EXPECT_EQ(Pref("Equiped", -1), 1);
    EXPECT_EQ(Pref("ModeNo", -1), 0);
    EXPECT_EQ(Pref("LevelNo0", -1), 1);
    std::vector<std::string> ads{"start",
                                 "banner top_left",
                                 "hide_banner",
                                 "banner top_left",
                                 "interstitial EngineNetwork",
                                 "interstitial Admob"};
    if (HaveGamePlay()) ads.push_back("banner top_left");  // the level start asks for its banner
    EXPECT_EQ(AdKinds(), ads);
    if (HaveGamePlay()) {
        EXPECT_EQ(engine.Scenes().ActiveSceneName(), "GamePlay");
    } else {
        auto& loading = Comp<LoadingController>("/LoadingManager");
        ASSERT_TRUE(loading.Operation());
        EXPECT_EQ(loading.Operation()->sceneName, "GamePlay");
        EXPECT_TRUE(Shown("/Canvas/LoadImg"));
    }
}

TEST_F(MainMenuSceneTest, TapsOnTheScreenReachTheTopmostControlAndOverlaysSwallowThem) {
    ProcessFlags::returnMM = true;
    ConstantClass::appOpenAdOneTime = true;
    Load("MainMenu");
    Seconds(3.5);
    auto centre = [&](const std::string& path) { return Comp<RectTransform>(path).ScreenCenter(); };
    const std::string ui = "/Canvas/VSPanel/UIContainer";
    Ui::TapAt(centre("/Canvas/MMPanel/PlayBtn"));
    ASSERT_TRUE(Shown("/Canvas/VSPanel"));
    Frames(1);

    Ui::TapAt(centre(ui + "/NextBtn"));
    EXPECT_EQ(Comp<TruckSelectionController>("/Canvas/VSPanel").Pointer(), 1);
    Ui::TapAt(centre(ui + "/BuyBtn"));
    ASSERT_TRUE(Shown("/Canvas/VSPanel/AreSurePanel"));
    Ui::TapAt(centre(ui + "/NextBtn"));  // under the confirmation: swallowed
    EXPECT_EQ(Comp<TruckSelectionController>("/Canvas/VSPanel").Pointer(), 1);
    Ui::TapAt(centre("/Canvas/VSPanel/AreSurePanel/Box/NoBtn"));
    EXPECT_FALSE(Shown("/Canvas/VSPanel/AreSurePanel"));

    // A finger on the open view, away from every control, hides the controls while it is down.
    const Vec2 open = centre("/Canvas/VSPanel") + Vec2(0, 150);
    Ui::PointerDown(0, open);
    EXPECT_FALSE(Shown(ui));
    Ui::PointerUp(0, open);
    EXPECT_TRUE(Shown(ui));
}

TEST_F(MainMenuSceneTest, ADamagedStoreStopsOnlyTheStepThatIndexesWithIt) {
    ProcessFlags::returnMM = true;
    ConstantClass::appOpenAdOneTime = true;
    SetPref("Equiped", 99);  // no such truck: the parked truck keeps its paint
    SetPref("LevelCompleted", -2);
    Load("MainMenu");
    Seconds(3.5);
    EXPECT_TRUE(Shown("/Canvas/MMPanel"));
    int errors = 0;
    for (const LogLine& l : Log::Since(0)) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Log::Count("TruckMerials[99] is out of range"), 1);
    ASSERT_TRUE(Click("/Canvas/MMPanel/PlayBtn"));
    ASSERT_TRUE(Click("/Canvas/VSPanel/UIContainer/SelectBtn"));
    ASSERT_TRUE(Click("/Canvas/MSPanel/TruckModeBtn"));
    EXPECT_EQ(Pref("Equiped", -1), 0);
    EXPECT_TRUE(Shown("/Canvas/LSPanel/LevelBtnParent/Mode0Levels/Level1/Lock"));
}

// Harbour levels start from their tile: an unlocked tile shows its "Play", a locked one does not,
// and tapping "Play" chooses that level and opens the loading screen.
TEST_F(MainMenuSceneTest, AnUnlockedHarbourTilePlaysItsLevel) {
    ProcessFlags::returnMM = true;
    ConstantClass::appOpenAdOneTime = true;
    SetPref("LevelCompleted1", 2);
    Load("MainMenu");
    Seconds(3.5);
    ASSERT_TRUE(Click("/Canvas/MMPanel/PlayBtn"));
    ASSERT_TRUE(Click("/Canvas/VSPanel/UIContainer/SelectBtn"));
    ASSERT_TRUE(Click("/Canvas/MSPanel/HarbourModeBtn"));
    const std::string tiles = "/Canvas/LSPanel/LevelBtnParent/Mode1Levels/Level";
    EXPECT_TRUE(Shown(tiles + "1/Play"));
    EXPECT_TRUE(Shown(tiles + "2/Play"));
    EXPECT_FALSE(Shown(tiles + "3/Play")) << "a locked level offers no start";
    EXPECT_TRUE(Shown(tiles + "3/Lock"));
    EXPECT_FALSE(Click(tiles + "3/Play"));
    ASSERT_TRUE(Click(tiles + "2/Play"));
    EXPECT_EQ(Pref("ModeNo", -1), 1);
    EXPECT_EQ(Pref("LevelNo1", -1), 2);
    Frames(2);
    EXPECT_TRUE(Shown("/Canvas/LoadImg"));
    auto& loading = Comp<LoadingController>("/LoadingManager");
    ASSERT_TRUE(loading.Operation());
    EXPECT_EQ(loading.Operation()->sceneName, "GamePlay");
}

}  // namespace

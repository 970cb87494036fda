// The loading screen: the bar across frames, the continue button at 0.9, activation only on the
// tap, the menu running meanwhile, and a scene that cannot be loaded.
#include "MenuRig.h"
#include "frontend/LevelSelectionController.h"
#include "frontend/LoadingController.h"
#include "frontend/MainMenuController.h"
#include "platform/ui/Slider.h"

using namespace ah;
using namespace ah::test;

namespace {

// Follows a level load from the click that starts it to the scene switch, and the ways it can stop
// short. StartLoading brings the LevelFixture menu to the point where the load is running; the
// tests then step frames and watch the bar and the continue button. The load waits at 0.9 until
// the player taps, and the new scene becomes active on the frame after the tap. The menu scene
// stays active and keeps working until then.
class LoadingTest : public MenuRig {
  protected:
    // The first frame lets the menu's Start run before the level panel is opened by hand. A failed
    // ASSERT here leaves just this helper, so the calling test would go on.
    void StartLoading() {
        Load("LevelFixture");
        Frames(1);
        Obj("/Canvas/LSPanel").SetActive(true);
        ASSERT_TRUE(Click("/Canvas/LSPanel/SelectBtn"));
    }
    float Bar() { return Comp<Slider>("/Canvas/LoadImg/ProgressSlider").Value(); }
    bool ContinueShown() { return Shown("/Canvas/LoadImg/StartToContinueBtn"); }
    int ClickCount() { return Comp<MainMenuController>("/MainMenu").thisAudioSources[1]->oneShots; }
};

// Each frame either moves the bar or shows the button, so the bar's value just before the button
// appears must still be there afterwards. The limit of 120 frames ends the loop if the load never
// gets ready.
TEST_F(LoadingTest, TheBarRisesUntilTheSceneIsReadyThenTheButtonShowsAndTheBarKeepsItsValue) {
    StartLoading();
    EXPECT_TRUE(Shown("/Canvas/LoadImg"));
    EXPECT_FALSE(ContinueShown());
    EXPECT_FLOAT_EQ(Bar(), 0);
    std::vector<float> bars;
    for (int frame = 0; frame < 120 && !ContinueShown(); ++frame) {
        const float before = Bar();
        Frames(1);
        if (ContinueShown()) {
            EXPECT_FLOAT_EQ(Bar(), before);  // the frame that reaches 0.9 shows the button instead
        } else {
            bars.push_back(Bar());
        }
    }
    ASSERT_TRUE(ContinueShown());
    ASSERT_FALSE(bars.empty());
    for (size_t i = 1; i < bars.size(); ++i) EXPECT_GE(bars[i], bars[i - 1]);
    EXPECT_GT(bars.back(), 0);
    EXPECT_LT(bars.back(), 1);  // the bar stays below full
    // Reads the load operation itself: it rests at 0.9 and is not done, because activation has not
    // been allowed yet.
    Json load = Run({{"cmd", "get"},
                     {"path", "/LoadingManager"},
                     {"component", "LoadingController"},
                     {"field", "operatios"}})["value"];
    EXPECT_EQ(load["sceneName"], "GamePlay");
    EXPECT_FLOAT_EQ(load["progress"].get<float>(), 0.9f);
    EXPECT_EQ(load["allowSceneActivation"], false);
    EXPECT_EQ(load["isDone"], false);
}

TEST_F(LoadingTest, WithoutATapTheMenuStaysAndKeepsRunningWhileTheSceneWaits) {
    StartLoading();
    Seconds(3);
    ASSERT_TRUE(ContinueShown());
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "LevelFixture");
    // A level panel that still updates copies the new mode into modeNo within one frame; one
    // frozen by the load would keep the old value.
    SetPref("ModeNo", 1);  // the menu's per-frame work goes on
    Frames(1);
    EXPECT_EQ(Comp<LevelSelectionController>("/Canvas/LSPanel").modeNo, 1);
    EXPECT_FALSE(Comp<LoadingController>("/LoadingManager").Operation()->isDone);
}

TEST_F(LoadingTest, TheTapActivatesTheLoadedSceneAndClicksOnlyWithSoundOn) {
    for (int sound : {1, 0}) {
        // An empty store for each pass drops what the previous one saved, before the sound setting
        // is written and the menu starts.
        store = MemoryStore();
        SetPref("Sound", sound);
        StartLoading();
        Seconds(1);
        ASSERT_TRUE(ContinueShown());
        // Counting from here leaves out clicks heard while the load was started. The setting
        // itself is the expected increase: 1 with sound on, 0 with it off.
        const int clicks = ClickCount();
        ASSERT_TRUE(Click("/Canvas/LoadImg/StartToContinueBtn"));
        EXPECT_EQ(ClickCount(), clicks + sound) << sound;
        EXPECT_EQ(engine.Scenes().ActiveSceneName(), "LevelFixture");  // switches at the next frame
        Frames(1);
        EXPECT_EQ(engine.Scenes().ActiveSceneName(), "GamePlay");
    }
}

TEST_F(LoadingTest, ASceneThatCannotBeLoadedGivesTheMenuBack) {
    Load("LevelFixture");
    Frames(1);
    // Calls LoadLevel directly, because the name of a scene that doesn't exist can't come from the
    // level buttons used elsewhere.
    Run({{"cmd", "call"},
         {"path", "/LoadingManager"},
         {"component", "LoadingController"},
         {"method", "LoadLevel"},
         {"arg", "NoSuchScene"}});
    EXPECT_TRUE(Shown("/Canvas/LoadImg"));
    Seconds(0.5);
    EXPECT_FALSE(Shown("/Canvas/LoadImg"));
    EXPECT_FALSE(ContinueShown());
    EXPECT_EQ(Log::Count("Scene 'NoSuchScene' couldn't be loaded; the loading screen closes"), 1);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "LevelFixture");
}

// With no load started there is no operation to activate. The command reports a fault in its
// reply, and the engine still runs the next frame in the same scene.
TEST_F(LoadingTest, TapBeforeAnyLoadIsAContainedFault) {
    Load("LevelFixture");
    Frames(1);
    Json reply = Run({{"cmd", "call"},
                      {"path", "/LoadingManager"},
                      {"component", "LoadingController"},
                      {"method", "TapButton"}});
    EXPECT_FALSE(reply["fault"].is_null());
    Frames(1);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "LevelFixture");
}

TEST_F(LoadingTest, EachStartOfTheMenuShowsOnePromotion) {
    Load("LevelFixture");
    EXPECT_FALSE(Shown("/Canvas/LoadImg/LoadPromo"));  // activated before the first frame
    Frames(1);
    // ActiveSelf reads the object's own flag, so the result doesn't depend on whether its parent
    // LoadImg is showing.
    EXPECT_TRUE(Obj("/Canvas/LoadImg/LoadPromo").ActiveSelf());
}

}  // namespace

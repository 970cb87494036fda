// Mode and level selection: lock marks by progress, choosing levels, paging, starting a level in
// both modes, the reward panel and the mode panel's watch button.
#include "MenuRig.h"
#include "frontend/LevelSelectionController.h"
#include "frontend/LoadingController.h"
#include "frontend/MainMenuController.h"
#include "frontend/ModeSelection.h"

using namespace ah;
using namespace ah::test;

namespace {

// Root paths of the level panel and the mode panel. Tests append child paths that begin with a
// slash, and a path that names no object makes Obj() throw.
const std::string LS = "/Canvas/LSPanel";
const std::string MS = "/Canvas/MSPanel";

class LevelSelectionTest : public MenuRig {
  protected:
    /// The menu up with the mode selection shown, as the garage's "select" leaves it.
    void OpenModes() {
        Load("LevelFixture");
        Frames(1);
        Obj(MS).SetActive(true);
    }
    // Any mode other than 0 opens mode 1. The scene is loaded afresh on each call, so stored
    // settings are put in place before it. ASSERT_TRUE returns only from this helper: after a
    // failure here the calling test still runs on.
    void OpenLevels(int mode) {
        OpenModes();
        ASSERT_TRUE(Click(MS + (mode == 0 ? "/Mode0Btn" : "/Mode1Btn")));
    }
    LevelSelectionController& Levels() { return Comp<LevelSelectionController>(LS); }
    // Level numbers start at 1, so Level(0, 5) is "/Canvas/LSPanel/Strip/Mode0/Level5".
    std::string Level(int mode, int k) {
        return LS + "/Strip/Mode" + std::to_string(mode) + "/Level" + std::to_string(k);
    }
    bool LockShown(int mode, int k) { return Shown(Level(mode, k) + "/Lock"); }
    // Reads the button's own flag, which marks the chosen level (false) and says nothing about
    // locks: a locked level's button stays interactable.
    bool Interactable(int mode, int k) { return Comp<Button>(Level(mode, k)).interactable; }
    // Gives an empty path when no sprite is set, so a test can check for "no picture" without
    // touching a null sprite.
    std::string Picture() {
        auto& s = Comp<Image>(LS + "/LevelDetailImage").sprite;
        return s ? s->path : "";
    }
    // A running total, so tests compare it with a value taken after the panels are open and sounds
    // from the setup do not matter.
    int ClickCount() { return Comp<MainMenuController>("/MainMenu").thisAudioSources[1]->oneShots; }
};

// The stored value is the highest open level: 7 in mode 0 leaves levels 1 to 7 open and 8 as the
// first locked one. With 20 levels, 21 locks none, and -4 locks from level 1 on.
TEST_F(LevelSelectionTest, LockMarksFollowTheUnlockKeysOfEachMode) {
    struct Case {
        int mode, unlocked;
        int firstLocked;  // first level with a lock mark (levels + 1: none)
    };
    // A damaged store (an unlock value below 1) locks everything, level 1 included.
    const Case cases[] = {{0, 1, 2}, {0, 7, 8}, {0, 21, 21}, {0, -4, 1}, {1, 1, 2}, {1, 4, 5}, {1, 11, 11}};
    for (const Case& c : cases) {
        // Assigned in place because the engine holds the address of this store. It drops the keys
        // of the previous case, which would otherwise carry over.
        store = MemoryStore();
        SetPref(c.mode == 0 ? "LevelCompleted" : "LevelCompleted1", c.unlocked);
        OpenLevels(c.mode);
        const int count = c.mode == 0 ? 20 : 10;
        for (int k = 1; k <= count; ++k)
            EXPECT_EQ(LockShown(c.mode, k), k >= c.firstLocked) << c.mode << " " << k;
        if (c.mode == 1) {
            for (int k = 1; k <= count; ++k) EXPECT_EQ(Shown(Level(1, k) + "/Play"), k < c.firstLocked) << k;
        }
        // The select button and the detail picture belong to mode 0; mode 1 starts a level from
        // the tile's own "Play".
        EXPECT_EQ(Shown(LS + "/SelectBtn"), c.mode == 0);
        EXPECT_EQ(Shown(LS + "/LevelDetailImage"), c.mode == 0);
        EXPECT_EQ(Shown(LS + "/Strip/Mode0"), c.mode == 0);
        EXPECT_EQ(Shown(LS + "/Strip/Mode1"), c.mode == 1);
        // No TotalCash was stored, so this is the balance shown for a fresh store.
        EXPECT_EQ(Comp<Text>(LS + "/Cash").text, "200");
    }
}

TEST_F(LevelSelectionTest, ChoosingAnUnlockedLevelStoresItAndMarksItsButtonAsTheChosenOne) {
    SetPref("LevelCompleted", 6);
    OpenLevels(0);
    ASSERT_TRUE(Click(Level(0, 5)));
    EXPECT_EQ(Pref("LevelNo0", -1), 5);
    EXPECT_FALSE(Interactable(0, 5));
    EXPECT_EQ(Picture(), "sprites/level5.png");
    ASSERT_TRUE(Click(Level(0, 3)));
    EXPECT_EQ(Pref("LevelNo0", -1), 3);
    // Choosing level 3 must release level 5, so that a single button is marked at a time.
    EXPECT_TRUE(Interactable(0, 5));
    EXPECT_FALSE(Interactable(0, 3));
    // Levels 7 to 20 are locked here and still count as interactable, since the flag follows the
    // choice and not the lock.
    for (int k = 1; k <= 20; ++k) {
        if (k != 3) {
            EXPECT_TRUE(Interactable(0, k)) << k;
        }
    }
    EXPECT_EQ(Picture(), "sprites/level3.png");
}

TEST_F(LevelSelectionTest, ALockedLevelPlaysTheClickAndChangesNothing) {
    SetPref("LevelCompleted", 2);
    SetPref("LevelNo0", 2);
    OpenLevels(0);
    const int clicks = ClickCount();
    // Taken after the panel is open, because pressing the mode button stores ModeNo itself.
    const auto prefsBefore = store.All();
    // The press itself succeeds, as a locked level's button is still live; the refusal comes after
    // the click sound.
    ASSERT_TRUE(Click(Level(0, 9)));
    EXPECT_EQ(ClickCount(), clicks + 1);
    EXPECT_EQ(store.All(), prefsBefore);
    // Holds for level 2 as well: the level already stored in LevelNo0 is not marked when the panel
    // opens.
    for (int k = 1; k <= 20; ++k) EXPECT_TRUE(Interactable(0, k)) << k;
    EXPECT_EQ(Picture(), "");
    EXPECT_FALSE(Shown("/Canvas/LoadImg"));
}

TEST_F(LevelSelectionTest, ALevelNumberWithoutAButtonIsRefusedBeforeAnythingIsStored) {
    // With 21 stored, level 21 would pass as unlocked, so its refusal has to come from the missing
    // button.
    SetPref("LevelCompleted", 21);
    OpenLevels(0);
    // These numbers have no button to click, so the method is called through the harness, and the
    // call must still be answered ok.
    for (int bad : {21, 0, -3}) {
        Run({{"cmd", "call"},
             {"path", LS},
             {"component", "LevelSelectionController"},
             {"method", "SelectLevel"},
             {"arg", bad}});
        EXPECT_FALSE(store.HasKey("LevelNo0")) << bad;
    }
    EXPECT_EQ(Log::Count("has no button"), 3);
}

TEST_F(LevelSelectionTest, PagingWrapsAroundTheThreePagesAndMovesTheStrip) {
    OpenLevels(0);
    // Starts on page 0, so the first step left wraps to 2 and the next step right wraps back to 0.
    const std::vector<std::pair<const char*, int>> steps = {
        {"/LeftBtn", 2}, {"/RightBtn", 0}, {"/RightBtn", 1}, {"/RightBtn", 2}, {"/RightBtn", 0}};
    // Strip x for each page, 1600 to the left per page: page 2 sits at -3200.
    const float strip[] = {0, -1600, -3200};
    const int clicks = ClickCount();
    for (auto [btn, page] : steps) {
        ASSERT_TRUE(Click(LS + btn));
        EXPECT_EQ(Levels().Pointer(), page) << btn;
        EXPECT_FLOAT_EQ(Obj(LS + "/Strip").Xform().LocalPosition().x, strip[page]);
        EXPECT_FLOAT_EQ(Comp<RectTransform>(LS + "/Strip").anchoredPosition.x, strip[page]);
    }
    // An unknown direction is ignored: the steps above ended on page 0 and the pointer stays
    // there.
    Run({{"cmd", "call"},
         {"path", LS},
         {"component", "LevelSelectionController"},
         {"method", "BtnAction"},
         {"arg", "up"}});
    EXPECT_EQ(Levels().Pointer(), 0);
    EXPECT_EQ(ClickCount(), clicks);  // paging plays no click
}

TEST_F(LevelSelectionTest, SelectStartsTheLoadingScreenAfterwardsAnAdmobInterstitial) {
    OpenLevels(0);
    // An index into the ad record, taken once the panel is open, so that AdKinds(from) lists just
    // what the next click requests.
    const size_t from = AdCount();
    ASSERT_TRUE(Click(LS + "/SelectBtn"));
    EXPECT_TRUE(Shown("/Canvas/LoadImg"));
    ASSERT_TRUE(Comp<LoadingController>("/LoadingManager").Operation());
    EXPECT_EQ(Comp<LoadingController>("/LoadingManager").Operation()->sceneName, "GamePlay");
    EXPECT_EQ(AdKinds(from), std::vector<std::string>{"interstitial Admob"});
    EXPECT_EQ(Pref("LevelNo0", -1), -1);  // nothing chosen: the stored level of the mode plays
}

TEST_F(LevelSelectionTest, HarbourLevelsStartFromTheirPlayButtonOnlyWhenUnlocked) {
    SetPref("LevelCompleted1", 3);
    OpenLevels(1);
    // The harness answers ok with "clicked" false for a hidden button, so Click() returns false
    // without failing the test.
    EXPECT_FALSE(Click(Level(1, 4) + "/Play"));  // hidden on a locked level
    Run({{"cmd", "call"},
         {"path", LS},
         {"component", "LevelSelectionController"},
         {"method", "StartLevel"},
         {"arg", 4}});  // even called directly, a locked level starts nothing
    EXPECT_FALSE(Shown("/Canvas/LoadImg"));
    EXPECT_FALSE(store.HasKey("LevelNo1"));

    const int clicks = ClickCount();
    ASSERT_TRUE(Click(Level(1, 3) + "/Play"));
    EXPECT_EQ(Pref("LevelNo1", -1), 3);
    EXPECT_FALSE(Interactable(1, 3));
    EXPECT_TRUE(Shown("/Canvas/LoadImg"));
    EXPECT_EQ(ClickCount(), clicks + 1);
    // The choice is stored under the key of the mode being played; mode 0 keeps its own.
    EXPECT_FALSE(store.HasKey("LevelNo0"));
}

TEST_F(LevelSelectionTest, BackShowsEveryLockAgainAndTheOtherModeSwapsTheContainers) {
    SetPref("LevelCompleted1", 5);
    OpenLevels(1);
    ASSERT_TRUE(Click(LS + "/BackBtn"));
    EXPECT_FALSE(Shown(LS));
    EXPECT_TRUE(Shown(MS));
    // ActiveSelf and not Shown(), because the panel above these marks is hidden by now. Levels 1
    // to 5 were open, so their marks have been switched back on.
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(Obj(Level(1, k) + "/Lock").ActiveSelf()) << k;
    ASSERT_TRUE(Click(MS + "/Mode0Btn"));
    EXPECT_EQ(Pref("ModeNo", -1), 0);
    EXPECT_TRUE(Shown(LS + "/SelectBtn"));
    EXPECT_TRUE(Shown(LS + "/LevelDetailImage"));
    EXPECT_TRUE(Shown(LS + "/Strip/Mode0"));
    EXPECT_FALSE(Shown(LS + "/Strip/Mode1"));
}

TEST_F(LevelSelectionTest, ModeBackReturnsToTheGarageAndHidesTheBanner) {
    OpenModes();
    const size_t from = AdCount();
    ASSERT_TRUE(Click(MS + "/BackBtn"));
    EXPECT_FALSE(Shown(MS));
    EXPECT_FALSE(Shown("/Canvas/bannerBg"));
    EXPECT_TRUE(Shown("/vsCam"));
    EXPECT_TRUE(Shown("/Canvas/VSPanel"));
    EXPECT_FALSE(Shown("/mmCam"));
    EXPECT_EQ(AdKinds(from), std::vector<std::string>{"hide_banner"});
}

TEST_F(LevelSelectionTest, RewardPanelPaysOnlyForACompletedVideoAndThenLoadsTheLevelAtOnce) {
    for (const char* outcome : {"close_early", "complete"}) {
        store = MemoryStore();
        OpenLevels(0);
        // Set before the watch button is pressed, since the outcome applies to the video that
        // press requests.
        AdsConfig({{"rewarded", outcome}});
        ASSERT_TRUE(Click(LS + "/RewardBtn"));
        ASSERT_TRUE(Click(LS + "/watchVideoPanel/WatchBtn"));
        Frames(2);  // the stand-in calls back in a later frame; a load takes effect in the next
        const bool completed = std::string(outcome) == "complete";
        EXPECT_EQ(Log::Count(std::string("Closed rewarded from: Admob -> Completed ") +
                             (completed ? "True" : "False")),
                  1);
        if (completed) {
            // 500 more than the 200 that the panel shows for a store without TotalCash.
            EXPECT_EQ(Pref("TotalCash", -1), 700);
            EXPECT_EQ(engine.Scenes().ActiveSceneName(), "GamePlay");  // no loading screen
        } else {
            EXPECT_FALSE(store.HasKey("TotalCash"));
            EXPECT_EQ(engine.Scenes().ActiveSceneName(), "LevelFixture");
            EXPECT_TRUE(Shown(LS + "/watchVideoPanel"));
        }
        Log::Clear();
    }
}

TEST_F(LevelSelectionTest, ClosingTheRewardPanelStartsTheLoadingScreenThenAnInterstitial) {
    OpenLevels(0);
    ASSERT_TRUE(Click(LS + "/RewardBtn"));
    // Taken after the reward panel is open, so the interstitial is counted from the close button
    // alone.
    const size_t from = AdCount();
    ASSERT_TRUE(Click(LS + "/watchVideoPanel/CloseBtn"));
    EXPECT_FALSE(Shown(LS + "/watchVideoPanel"));
    EXPECT_TRUE(Shown("/Canvas/LoadImg"));
    EXPECT_EQ(AdKinds(from), std::vector<std::string>{"interstitial Admob"});
}

TEST_F(LevelSelectionTest, TheModeWatchButtonGoesForGoodOnlyAfterACompletedVideo) {
    OpenModes();
    AdsConfig({{"rewarded", "close_early"}});
    ASSERT_TRUE(Click(MS + "/WatchBtn"));
    Frames(1);
    EXPECT_TRUE(Shown(MS + "/WatchBtn"));
    // An unfinished video must leave no key behind, since a stored WatchBtn would hide the button
    // on later visits.
    EXPECT_FALSE(store.HasKey("WatchBtn"));

    AdsConfig({{"rewarded", "complete"}});
    ASSERT_TRUE(Click(MS + "/WatchBtn"));
    Frames(1);
    EXPECT_FALSE(Shown(MS + "/WatchBtn"));
    EXPECT_EQ(Pref("WatchBtn", -1), 1);
    // The log is not cleared between the two videos, so these counts cover both: one closed early,
    // one completed.
    EXPECT_EQ(Log::Count("Closed rewarded from: Admob -> Completed False"), 1);
    EXPECT_EQ(Log::Count("Closed rewarded from: Admob -> Completed True"), 1);

    // The store outlives the scene, so the WatchBtn key written above is what hides the button
    // after this load.
    Load("LevelFixture");  // a later visit: the button starts shown in the scene and is hidden
    Frames(1);
    Obj(MS).SetActive(true);
    EXPECT_FALSE(Shown(MS + "/WatchBtn"));
}

}  // namespace

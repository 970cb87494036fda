// The main menu: start-up order and ads, splash and intro or parked view, the once-per-process
// app-open ad, the panel-ordered dispatcher, sound and music switches, links, and scene faults.
#include "MenuRig.h"
#include "ads/ConstantClass.h"
#include "frontend/MainMenuController.h"

using namespace ah;
using namespace ah::test;

namespace {

// Plays through the main menu in the MenuFixture scene and checks panels, stored settings, sounds,
// opened links and the record of ad calls. Ad settings, preferences and process flags must be in
// place before Start, because the menu reads them as it starts. The splash then covers the first
// three seconds, so tests that need a panel sooner switch it on with ShowOnly. Input arrives as
// real clicks or, through Command, as a name passed straight to BtnAction. A count taken with
// AdCount serves as the starting point for looking at later ad calls alone.
class MainMenuTest : public MenuRig {
  protected:
    void Start() {
        Load("MenuFixture");
        Frames(1);  // Start runs in the first frame
    }
    MainMenuController& Menu() { return Comp<MainMenuController>("/MainMenu"); }
    AudioSource& Music() { return *Menu().thisAudioSources[0]; }
    AudioSource& Clicks() { return *Menu().thisAudioSources[1]; }
    // Skips the buttons, so a test can send a command that the visible panel has no button for.
    Json Command(const std::string& cmd) {
        return Run({{"cmd", "call"},
                    {"path", "/MainMenu"},
                    {"component", "MainMenuController"},
                    {"method", "BtnAction"},
                    {"arg", cmd}});
    }
    // Sets the four panels that the dispatcher looks at and leaves the rest of the scene alone, so
    // the 3D view and cameras keep their state.
    void ShowOnly(const std::string& panel) {
        for (const char* p : {"MMPanel", "ExitPanel", "LSPanel", "SettingPanel"})
            Obj(std::string("/Canvas/") + p).SetActive(panel == p);
    }
};

// The ad becomes ready after 1 s and the test runs for 2 s, so several attempts fail before one
// succeeds. Attempts are 12 frames apart, which is 0.2 s at 60 frames per second.
TEST_F(MainMenuTest, ColdStartAsksBannerThenRetriesTheAppOpenAdEveryFifthOfASecondUntilShown) {
    AdsConfig({{"app_open_ready_after", 1.0}});
    Start();
    auto kinds = AdKinds();
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], "start");
    EXPECT_EQ(kinds[1], "banner top_left");
    EXPECT_EQ(AdsOf("banner")[0]["type"], "banner");  // the plain banner type
    EXPECT_TRUE(ConstantClass::appOpenAdOneTime);

    Seconds(2);
    auto checks = AdsOf("app_open_check");
    ASSERT_GE(checks.size(), 5u);
    for (size_t i = 1; i < checks.size(); ++i)
        EXPECT_EQ(checks[i]["frame"].get<long>() - checks[i - 1]["frame"].get<long>(), 12) << i;
    EXPECT_TRUE(checks.back()["result"].get<bool>());
    // All checks but the last must have failed; a success in the middle would mean that attempts
    // went on after the ad was ready.
    for (size_t i = 0; i + 1 < checks.size(); ++i) EXPECT_FALSE(checks[i]["result"].get<bool>());
    auto shows = AdsOf("app_open_show");
    ASSERT_EQ(shows.size(), 1u);  // shown once, then the attempts stop
    EXPECT_TRUE(shows[0]["shown"].get<bool>());
}

// 2.9 s and then 0.2 s put the two looks on either side of the three-second mark.
TEST_F(MainMenuTest, ColdStartShowsTheSplashForThreeSecondsThenPlaysTheIntro) {
    Start();
    EXPECT_TRUE(Shown("/Canvas/Splash"));
    Seconds(2.9);
    EXPECT_TRUE(Shown("/Canvas/Splash"));
    EXPECT_FALSE(Shown("/mm3D"));
    Seconds(0.2);
    EXPECT_FALSE(Shown("/Canvas/Splash"));
    EXPECT_TRUE(Shown("/mm3D"));
    EXPECT_TRUE(Shown("/mm3D/carAnim"));
    EXPECT_TRUE(Shown("/mm3D/plane1"));
    EXPECT_FALSE(Shown("/Canvas/MMPanel"));  // the intro car's stop opens it
}

TEST_F(MainMenuTest, ReturnFromALevelShowsTheParkedMenuAfterTheSplashAndNoAppOpenAd) {
    // Both flags belong to the process, not to the scene, so they are set before the menu loads.
    // returnMM selects the parked car instead of the intro, and appOpenAdOneTime marks the
    // app-open ad as already asked.
    ProcessFlags::returnMM = true;
    ConstantClass::appOpenAdOneTime = true;
    Start();
    Seconds(3.1);
    EXPECT_FALSE(Shown("/Canvas/Splash"));
    EXPECT_TRUE(Shown("/Canvas/MMPanel"));
    EXPECT_TRUE(Shown("/mm3D"));
    EXPECT_FALSE(Shown("/mm3D/carAnim"));
    EXPECT_TRUE(Shown("/mm3D/carWithoutAnim"));
    EXPECT_FALSE(Shown("/mm3D/plane1"));
    EXPECT_TRUE(AdsOf("app_open_check").empty());
    EXPECT_TRUE(AdsOf("app_open_show").empty());
    EXPECT_EQ(AdsOf("banner").size(), 1u);
}

TEST_F(MainMenuTest, TheAppOpenAdIsAskedOncePerProcessAcrossTwoLoadsOfTheMenu) {
    AdsConfig({{"app_open_ready_after", 0.5}});
    Start();
    Seconds(1);
    // Marks where the record of the first visit ends. The later calls to AdsOf pass it as their
    // start, so the ad shown on that visit isn't counted again.
    const size_t firstVisit = AdCount();
    EXPECT_EQ(AdsOf("app_open_show").size(), 1u);

    // Loading the scene again creates a new menu, but the static appOpenAdOneTime keeps its value,
    // and that holds back the second ad.
    Load("MenuFixture");  // the same process comes back to the menu
    Frames(1);
    Seconds(2);
    EXPECT_TRUE(AdsOf("app_open_check", firstVisit).empty());
    EXPECT_TRUE(AdsOf("app_open_show", firstVisit).empty());
    EXPECT_EQ(AdsOf("banner", firstVisit).size(), 1u);  // the banner is asked on every start
}

TEST_F(MainMenuTest, AnUnloadedMenuDropsItsPendingAppOpenAttempt) {
    // A delay of 100 s keeps the ad unready, so a further attempt is still pending when the menu
    // is unloaded.
    AdsConfig({{"app_open_ready_after", 100}});
    Start();
    Seconds(0.5);
    Run({{"cmd", "load"}, {"scene", "GamePlay"}});
    const size_t before = AdsOf("app_open_check").size();
    // One second would hold about five more attempts at 0.2 s each, so an equal count shows that
    // the pending one went with its scene.
    Seconds(1);
    EXPECT_EQ(AdsOf("app_open_check").size(), before);
}

// The dispatcher asks MMPanel, ExitPanel, LSPanel and SettingPanel in that order, and the first
// active one decides alone. A command it doesn't know is dropped and not passed on: with MMPanel
// and SettingPanel both active, "back" leaves the settings open.
TEST_F(MainMenuTest, OnlyTheFirstActivePanelOfTheOrderTakesACommand) {
    struct Case {
        const char* shown;  // panels active before the command (in the dispatcher's order)
        const char* cmd;
        const char* expectShown;  // the panel that must be active after it ("" = unchanged)
        const char* expectHidden;
    };
    const Case cases[] = {
        {"MMPanel", "back", "MMPanel", "SettingPanel"},            // not a main menu command
        {"SettingPanel", "play", "SettingPanel", "VSPanel"},       // not a settings command
        {"MMPanel+SettingPanel", "back", "SettingPanel", "mm3D"},  // MMPanel comes first and ignores it
        {"ExitPanel+LSPanel", "back", "LSPanel", "MSPanel"},       // ExitPanel comes first
        {"", "play", "", "VSPanel"},                               // no panel: nothing
        {"MMPanel", "Play", "MMPanel", "VSPanel"},                 // exact comparison
    };
    for (const Case& c : cases) {
        // Loads the menu anew for each case, so panels changed by the previous command don't carry
        // over. One frame is far short of the splash time, so mm3D is still hidden unless the
        // command shows it.
        Start();
        std::string shown = c.shown;
        // Searching the joined text works because none of the four names is part of another.
        for (const char* p : {"MMPanel", "ExitPanel", "LSPanel", "SettingPanel"})
            Obj(std::string("/Canvas/") + p).SetActive(shown.find(p) != std::string::npos);
        Command(c.cmd);
        if (*c.expectShown) {
            EXPECT_TRUE(Shown(std::string("/Canvas/") + c.expectShown)) << c.shown << " " << c.cmd;
        }
        // The 3D view stands at the root of the scene, while the panels are under Canvas, so its
        // path is built differently.
        const std::string hidden =
            std::string(c.expectHidden) == "mm3D" ? "/mm3D" : "/Canvas/" + std::string(c.expectHidden);
        EXPECT_FALSE(Shown(hidden)) << c.shown << " " << c.cmd;
        EXPECT_FALSE(Application::QuitRequested());
    }
}

TEST_F(MainMenuTest, PlayOpensTheGarageAndHidesTheBanner) {
    Start();
    ShowOnly("MMPanel");
    // The splash is still running and the 3D view not yet shown. Switching it on here gives the
    // click something to hide.
    Obj("/mm3D").SetActive(true);
    const size_t from = AdCount();
    ASSERT_TRUE(Click("/Canvas/MMPanel/PlayBtn"));
    EXPECT_FALSE(Shown("/Canvas/MMPanel"));
    EXPECT_FALSE(Shown("/mm3D"));
    EXPECT_TRUE(Shown("/vsCam"));
    EXPECT_TRUE(Shown("/Canvas/VSPanel"));
    EXPECT_FALSE(Shown("/mmCam"));
    EXPECT_FALSE(Shown("/Canvas/bannerBg"));
    EXPECT_EQ(AdKinds(from), std::vector<std::string>{"hide_banner"});
}

// Leaving the exit panel and leaving the settings must end in the same state: the main panel with
// the parked car, without the intro car or the plane. The intro is not played again.
TEST_F(MainMenuTest, ExitAsksAnAppLovinInterstitialAndNoOrBackReturnToTheParkedView) {
    Start();
    ShowOnly("MMPanel");
    // Taken before the click, so the banner and app-open calls from the start of the menu stay out
    // of the comparison.
    size_t from = AdCount();
    ASSERT_TRUE(Click("/Canvas/MMPanel/ExitBtn"));
    EXPECT_TRUE(Shown("/Canvas/ExitPanel"));
    EXPECT_FALSE(Shown("/Canvas/MMPanel"));
    EXPECT_EQ(AdKinds(from), std::vector<std::string>{"interstitial AppLovin"});

    ASSERT_TRUE(Click("/Canvas/ExitPanel/NoBtn"));
    for (const char* on : {"/Canvas/MMPanel", "/mm3D", "/mm3D/carWithoutAnim"}) EXPECT_TRUE(Shown(on)) << on;
    for (const char* off : {"/Canvas/ExitPanel", "/mm3D/carAnim", "/mm3D/plane1"})
        EXPECT_FALSE(Shown(off)) << off;

    ASSERT_TRUE(Click("/Canvas/MMPanel/SettingBtn"));
    EXPECT_TRUE(Shown("/Canvas/SettingPanel"));
    EXPECT_FALSE(Shown("/mm3D"));
    ASSERT_TRUE(Click("/Canvas/SettingPanel/BackBtn"));
    for (const char* on : {"/Canvas/MMPanel", "/mm3D", "/mm3D/carWithoutAnim"}) EXPECT_TRUE(Shown(on)) << on;
    EXPECT_FALSE(Shown("/Canvas/SettingPanel"));

    // The quit comes from the Yes button; opening the exit panel by itself asks just for the ad.
    ASSERT_TRUE(Click("/Canvas/MMPanel/ExitBtn"));
    ASSERT_TRUE(Click("/Canvas/ExitPanel/YesBtn"));
    EXPECT_TRUE(Application::QuitRequested());
}

// The click count tells when the setting takes effect: 0 after the first click with sound off, 1
// after the first back click, 2 after opening the settings again, and still 2 after the sound is
// switched off.
TEST_F(MainMenuTest, ClicksAreSilentWithSoundOffUntilTheSwitchIsTurnedOn) {
    SetPref("Sound", 0);
    Start();
    ShowOnly("MMPanel");
    ASSERT_TRUE(Click("/Canvas/MMPanel/SettingBtn"));
    EXPECT_FALSE(Comp<Toggle>("/Canvas/SettingPanel/SoundToggle").IsOn());
    EXPECT_EQ(Clicks().oneShots, 0);

    // The switch saves the preference at once, and the next click already follows it without a
    // reload of the menu.
    ASSERT_TRUE(Switch("/Canvas/SettingPanel/SoundToggle", true));
    EXPECT_EQ(Pref("Sound", -1), 1);
    ASSERT_TRUE(Click("/Canvas/SettingPanel/BackBtn"));
    EXPECT_EQ(Clicks().oneShots, 1);

    ASSERT_TRUE(Click("/Canvas/MMPanel/SettingBtn"));
    ASSERT_TRUE(Switch("/Canvas/SettingPanel/SoundToggle", false));
    EXPECT_EQ(Pref("Sound", -1), 0);
    ASSERT_TRUE(Click("/Canvas/SettingPanel/BackBtn"));
    EXPECT_EQ(Clicks().oneShots, 2);  // the settings click was heard, the back click after "off" was not
}

TEST_F(MainMenuTest, AnEmptyClickSoundSilencesClicksWithoutAnyError) {
    // Loads without running a frame, so the sound is removed before the menu's Start.
    Load("MenuFixture");
    Run({{"cmd", "set"},
         {"path", "/MainMenu"},
         {"component", "MainMenuController"},
         {"field", "clickSound"},
         {"value", nullptr}});
    Frames(1);
    ShowOnly("MMPanel");
    // Remembers the position in the log, so messages from loading and starting the scene don't
    // count against the click.
    const int logFrom = Log::NextIndex();
    ASSERT_TRUE(Click("/Canvas/MMPanel/SettingBtn"));
    EXPECT_EQ(Clicks().oneShots, 0);
    for (const LogLine& l : Log::Since(logFrom)) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// The setting is checked in three places: the menu's own music, the toggle's position and the
// music of a panel opened later. Switching it on then starts the menu music without a restart, and
// switching it off stops it again.
TEST_F(MainMenuTest, MusicOffKeepsTheMenuAndPanelMusicSilentAndSwitchingItOnStartsAtOnce) {
    SetPref("Music", 0);
    Start();
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_FALSE(Comp<Toggle>("/Canvas/SettingPanel/MusicToggle").IsOn());
    ShowOnly("MMPanel");
    ASSERT_TRUE(Click("/Canvas/MMPanel/PlayBtn"));
    // Counts starts instead of asking whether the source is playing, so a sound that began and
    // stopped again would be noticed too.
    EXPECT_EQ(Comp<AudioSource>("/Canvas/VSPanel").plays, 0);  // PanelSoundCheck stays quiet

    ShowOnly("SettingPanel");
    ASSERT_TRUE(Switch("/Canvas/SettingPanel/MusicToggle", true));
    EXPECT_EQ(Pref("Music", -1), 1);
    EXPECT_TRUE(Music().IsPlaying());
    ASSERT_TRUE(Switch("/Canvas/SettingPanel/MusicToggle", false));
    EXPECT_EQ(Pref("Music", -1), 0);
    EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(MainMenuTest, MusicOnPlaysTheMenuMusicAndEachShownPanelsOwnMusic) {
    Start();
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Comp<Toggle>("/Canvas/SettingPanel/MusicToggle").IsOn());
    Obj("/Canvas/VSPanel").SetActive(true);
    // The hide in between makes the next SetActive a new showing, and the panel's music starts on
    // each showing, which gives two plays.
    Obj("/Canvas/VSPanel").SetActive(false);
    Obj("/Canvas/VSPanel").SetActive(true);
    EXPECT_EQ(Comp<AudioSource>("/Canvas/VSPanel").plays, 2);
}

TEST_F(MainMenuTest, MenuLinksComeFromTheConfigAndOnlyWebLinksOpen) {
    Start();
    ShowOnly("MMPanel");
    for (const char* cmd : {"privacy", "rateus", "moregame"}) Command(cmd);
    Run({{"cmd", "call"},
         {"path", "/MainMenu"},
         {"component", "MainMenuController"},
         {"method", "PropoClick"},
         {"arg", "crossPromo1"}});
    // This name leads to a link that is not a web link. It adds nothing to the list, so five calls
    // leave four links.
    Run({{"cmd", "call"},
         {"path", "/MainMenu"},
         {"component", "MainMenuController"},
         {"method", "PropoClick"},
         {"arg", "unsafePromo"}});
    EXPECT_EQ(
        Application::OpenedLinks(),
        (std::vector<std::string>{"https://autohaul.example/privacy", "https://store.example/autohaul",
                                  "https://store.example/dev/autohaul", "https://store.example/promo1"}));
    // The three menu commands each make a click sound; the two PropoClick calls make none.
    EXPECT_EQ(Clicks().oneShots, 3);
}

TEST_F(MainMenuTest, AnEmptyPromoListOrAMissingSplashStopsOnlyItsOwnStep) {
    // The scene is loaded but no frame has run, so the fields are changed before Start meets them.
    Load("MenuFixture");
    auto set = [&](const char* field, Json value) {
        Run({{"cmd", "set"},
             {"path", "/MainMenu"},
             {"component", "MainMenuController"},
             {"field", field},
             {"value", value}});
    };
    set("promo", Json::array());
    set("Splash", nullptr);
    Frames(1);
    EXPECT_TRUE(Music().IsPlaying());  // the steps after the promo still ran
    EXPECT_TRUE(Comp<Toggle>("/Canvas/SettingPanel/SoundToggle").IsOn());
    EXPECT_EQ(AdsOf("banner").size(), 1u);
    // The splash timer runs its full three seconds even without a splash object, and the intro
    // follows as usual.
    Seconds(3.1);
    EXPECT_TRUE(Shown("/mm3D"));  // the intro still comes after the splash time
    EXPECT_EQ(Log::Count("promo[0] is out of range"), 1);
    EXPECT_EQ(Log::Count("Splash is missing"), 2);  // show and hide
}

TEST_F(MainMenuTest, AMissingPanelIsTakenAsHiddenSoTheNextPanelStillDecides) {
    Start();
    ShowOnly("SettingPanel");
    // The panel is removed after Start and ShowOnly have used it, so the messages counted below
    // come from the "back" command alone.
    Run({{"cmd", "set"},
         {"path", "/MainMenu"},
         {"component", "MainMenuController"},
         {"field", "MMPanel"},
         {"value", nullptr}});
    Command("back");
    // The settings panel closes although the panel before it in the order is gone. Had the missing
    // one stopped the dispatcher, "back" would have done nothing and the settings would still be
    // open.
    EXPECT_FALSE(Shown("/Canvas/SettingPanel"));
    EXPECT_TRUE(Shown("/mm3D"));
    EXPECT_EQ(Log::Count("MMPanel is missing"), 2);  // the order test, then the last step of "back"
}

}  // namespace

// Completion, failure, the countdown watch and the in-game menu commands.
#include "LevelRunFixture.h"

namespace ah::gameplay_test {
namespace {

using Outcome = LevelRunFixture;

/// Starts a level, confirms its objective and parks every vehicle.
void PlayToCompletion(LevelRunFixture& f) {
    // The objective must be waiting before it can be confirmed, and parking comes after that. The
    // loop ends on completion, but also when Points leaves the range 0 to 10, so returning from
    // here does not prove completion and callers check the panels themselves.
    f.UntilObjectiveWaits();
    f.ConfirmObjective();
    while (!f.gm->IsCompleted && f.gm->Points >= 0 && f.gm->Points <= 10) f.Park();
}

TEST_F(Outcome, CompletionPaysUnlocksAndOffersTheRateRequest) {
    struct Case {
        int mode, level, rated, unlockedBefore;
        bool ratePanel;
        int unlockedAfter;
    };
    // Finishing level 5 with 5 unlocked raises the mark to 6, while level 3 with 7 unlocked leaves
    // it at 7. The rate request does not depend on unlocking: mode 1 level 2 unlocks nothing and
    // still asks.
    const Case cases[] = {
        {0, 5, 0, 5, true, 6},                               // the highest unlocked level: raised by one
        {0, 4, 0, 4, false, 5},                              // 4 is not a rate level
        {0, 3, 0, 7, false, 7},                              // an earlier level unlocks nothing
        {0, 20, 0, 20, false, 21}, {1, 9, 1, 9, false, 10},  // already rated
        {1, 2, 0, 3, true, 3},     {1, 10, 0, 10, false, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.level);
        // The store is shared by all cases, so each one overwrites the rating, the unlock mark and
        // the balance before building. Otherwise the previous completion would feed into this one.
        store.SetInt("Rated", c.rated);
        store.SetInt(Settings::LevelCompletedKey(c.mode).key, c.unlockedBefore);
        store.SetInt("TotalCash", 1000);
        Build({.mode = c.mode, .level = c.level, .entry = 1});
        // Forgets ads requested while the level was being built, so that the single interstitial
        // counted below belongs to the completion.
        if (LocalAdService* ads = LocalAdService::Instance()) ads->ClearRequests();
        PlayToCompletion(*this);
        EXPECT_TRUE(Active(gm->GameCompletePanel));
        EXPECT_EQ(Active(gm->RateNowPanel), c.ratePanel);
        EXPECT_EQ(Stored(Settings::LevelCompletedKey(c.mode)), c.unlockedAfter);
        // Completion pays 500 on top of the stored 1000.
        EXPECT_EQ(Stored(Settings::TotalCash), 1500);
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_FALSE(Active(gm->AllAudiosources));
        auto ads = AdsOf("interstitial");
        // Must be an ASSERT, since the next line reads element 0 and an empty list would be read
        // out of bounds.
        ASSERT_EQ(ads.size(), 1u);
        EXPECT_EQ(ads[0].advertiser, "Admob");
    }
}

TEST_F(Outcome, FreshInstallationCompletionStartsFromTheDefaultBalance) {
    Build({.mode = 0, .level = 1, .entry = 1});
    PlayToCompletion(*this);
    // With no balance stored the payment is added to the default: 200 + 500 = 700.
    EXPECT_EQ(Stored(Settings::TotalCash), 700);
    EXPECT_EQ(Stored(Settings::LevelCompleted), 2);
}

TEST_F(Outcome, CountdownEndFailsTheLevelOnceWithTheTimeUpPanel) {
    Build({.mode = 0, .level = 2, .entry = 1});
    UntilObjectiveWaits();
    ConfirmObjective();
    if (LocalAdService* ads = LocalAdService::Instance()) ads->ClearRequests();
    // Cuts the countdown to a tenth of a second so the frames below run it out.
    timer->time = 0.1f;
    Frames(30);
    EXPECT_TRUE(gm->IsEntered);
    EXPECT_TRUE(Active(gm->TimeUpPanel));
    EXPECT_FALSE(Active(gm->GameOverPanel));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(Active(gm->AllAudiosources));
    Time::SetTimeScale(1);  // even if something set it running again, the watch fails only once
    Frames(30);
    // Requests were cleared before the countdown ended, so one interstitial over both runs of
    // frames shows that the watch failed the level once.
    EXPECT_EQ(AdsOf("interstitial").size(), 1u);
}

TEST_F(Outcome, WaterWithTimeLeftShowsTheGameOverPanelEveryTime) {
    Build({.mode = 0, .level = 2, .entry = 1});
    UntilObjectiveWaits();
    ConfirmObjective();
    if (LocalAdService* ads = LocalAdService::Instance()) ads->ClearRequests();
    gm->GameOver();
    EXPECT_TRUE(Active(gm->GameOverPanel));
    EXPECT_FALSE(Active(gm->TimeUpPanel));
    // Unlike the countdown watch, a second call is not ignored: it asks for another interstitial,
    // making two.
    gm->GameOver();
    EXPECT_EQ(AdsOf("interstitial").size(), 2u);
}

TEST_F(Outcome, ACompletedLevelStaysCompleted) {
    // The rate answers set the time scale back to 1 behind the completion panel; neither the
    // countdown running out nor the water may then fail the finished level.
    for (const char* answer : {"later", "now"}) {
        // The order matters. "now" stores the rating, after which the rate panel is no longer
        // offered, so it has to come last or the second pass would stop at the panel check.
        SCOPED_TRACE(answer);
        // Puts the balance back for each answer, so 700 at the end means one payment of 500 in
        // this pass.
        store.SetInt("TotalCash", 200);
        Build({.mode = 0, .level = 5, .entry = 1});
        PlayToCompletion(*this);
        ASSERT_TRUE(Active(gm->RateNowPanel));
        if (LocalAdService* ads = LocalAdService::Instance()) ads->ClearRequests();
        gm->BtnActions(answer);
        EXPECT_EQ(Time::timeScale(), 1);
        timer->time = 0.05f;
        Frames(60);
        // Shows that the countdown really did run out. Without this, the missing time-up panel
        // below would prove nothing.
        EXPECT_LT(timer->time, 0);
        gm->GameOver();  // a vehicle rolling into the water behind the panel
        EXPECT_FALSE(Active(gm->TimeUpPanel));
        EXPECT_FALSE(Active(gm->GameOverPanel));
        EXPECT_TRUE(Active(gm->GameCompletePanel));
        EXPECT_TRUE(AdsOf("interstitial").empty());
        EXPECT_EQ(Stored(Settings::TotalCash), 700);  // paid once
    }
}

TEST_F(Outcome, MenuCommands) {
    struct Case {
        const char* command;
        float timeScale;
        std::vector<const char*> shown, hidden;
    };
    const Case cases[] = {
        {"pause", 0, {"PausePanel"}, {"LeftJoystick"}},
        {"resume", 1, {}, {"PausePanel"}},
        {"buttons", 1, {}, {"PausePanel", "HowToPlayPanel"}},
        {"wheel", 1, {}, {"PausePanel", "HowToPlayPanel"}},
        {"tilt", 1, {}, {"PausePanel", "HowToPlayPanel"}},
        {"later", 1, {}, {"RateNowPanel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Build({.mode = 0, .level = 2, .entry = 1});
        UntilObjectiveWaits();
        ConfirmObjective();
        // Starts the pause panel in the opposite state to the one expected, so each check sees a
        // change made by the command. The rate panel and joystick are switched on for the same
        // reason.
        gm->PausePanel->SetActive(std::string(c.command) != "pause");
        gm->RateNowPanel->SetActive(true);
        gm->leftJoyStick->SetActive(true);
        // No command in the table ends at 0.5, so a result of 0 or 1 must have been set by the
        // command.
        Time::SetTimeScale(0.5f);
        gm->BtnActions(c.command);
        EXPECT_EQ(Time::timeScale(), c.timeScale);
        for (const char* name : c.shown)
            EXPECT_TRUE(scene->Find("/Canvas/" + std::string(name))->ActiveSelf()) << name;
        for (const char* name : c.hidden)
            EXPECT_FALSE(scene->Find("/Canvas/" + std::string(name))->ActiveSelf()) << name;
    }
}

TEST_F(Outcome, SteeringChoicesSetTheKitAndTheDashboardImage) {
    struct Case {
        const char* command;
        bool tilt, wheel, dashboardSteering;
    };
    // At most one steering flag is on, and "buttons" leaves both off. The dashboard's steering
    // image is hidden only for "wheel".
    for (Case c : {Case{"wheel", false, true, false}, Case{"tilt", true, false, true},
                   Case{"buttons", false, false, true}}) {
        SCOPED_TRACE(c.command);
        gm = nullptr;
        Build({.mode = 0, .level = 2, .entry = 1});
        Frames(1);
        gm->BtnActions(c.command);
        EXPECT_EQ(KitSettings::useAccelerometerForSteering, c.tilt);
        EXPECT_EQ(KitSettings::useSteeringWheelForSteering, c.wheel);
        EXPECT_EQ(ui->steerInsideDBImg->Object().ActiveSelf(), c.dashboardSteering);
        EXPECT_TRUE(Active(gm->leftJoyStick));  // driving level, first choice: the on-foot joystick opens
    }
    // Chosen from the pause panel, the joystick is not re-opened.
    gm->BtnActions("pause");
    // The last pass of the loop opened the joystick and "pause" hid it, so finding it hidden after
    // this choice shows that it was not opened a second time.
    gm->BtnActions("tilt");
    EXPECT_TRUE(KitSettings::useAccelerometerForSteering);
    EXPECT_FALSE(Active(gm->PausePanel));
    EXPECT_FALSE(Active(gm->leftJoyStick));
}

TEST_F(Outcome, PauseAndResumeKeepVehicleSoundsOffWhenSoundIsOff) {
    // Stored before the level is built, so the level starts with sound already off.
    store.SetInt("Sound", 0);
    Build({.mode = 0, .level = 4, .entry = 2});
    Frames(1);
    gm->BtnActions("pause");
    EXPECT_EQ(gm->pauseClick, 1);
    gm->BtnActions("resume");
    // Resuming sets the game running again but must not switch the vehicle sounds back on against
    // the stored setting.
    EXPECT_FALSE(Active(gm->AllAudiosources));
    EXPECT_EQ(gm->ThisSources[1]->oneShots, 0);  // no click sounds either
}

TEST_F(Outcome, ClicksPlayOnTheSecondSourceWhenSoundIsOn) {
    Build({.mode = 0, .level = 4, .entry = 2});
    Frames(1);
    gm->PlayClick();
    EXPECT_EQ(gm->ThisSources[1]->oneShots, 1);
    // Without a clip the call must do nothing, so the count stays at 1.
    gm->ClickSound.reset();
    gm->PlayClick();
    EXPECT_EQ(gm->ThisSources[1]->oneShots, 1);
}

TEST_F(Outcome, LeavingCommandsLoadScenesAndAdvanceTheLevel) {
    Build({.mode = 0, .level = 20, .entry = 1});
    Frames(1);
    // Stops the game, as the pause and completion panels do, to show that leaving sets the time
    // scale back to 1 before the next scene.
    Time::SetTimeScale(0);
    gm->BtnActions("next");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Stored(Settings::LevelNo0), 21);  // capped by the next level start
    Frames(1);
    EXPECT_EQ(requestedScenes, std::vector<std::string>{"GamePlay"});

    Build({.mode = 1, .level = 3, .entry = 1});
    Frames(1);
    gm->BtnActions("next");
    EXPECT_EQ(Stored(Settings::LevelNo1), 4);

    Build({.mode = 0, .level = 2, .entry = 1});
    Frames(1);
    if (LocalAdService* ads = LocalAdService::Instance()) ads->ClearRequests();
    // The earlier "next" commands requested scenes too, and the comparison below is of the whole
    // list.
    requestedScenes.clear();
    gm->BtnActions("home");
    EXPECT_TRUE(ProcessFlags::returnMM);
    Frames(1);
    EXPECT_EQ(requestedScenes, std::vector<std::string>{"MainMenu"});
    ASSERT_EQ(AdsOf("interstitial").size(), 1u);
    // Leaving for the menu asks a different advertiser from completion, which uses Admob.
    EXPECT_EQ(AdsOf("interstitial")[0].advertiser, "EngineNetwork");
}

TEST_F(Outcome, RateNowOpensTheStorePageAndIsNeverAskedAgain) {
    // Resolves only the store page name, so opening any other link would get an empty address. The
    // resolver belongs to the application and not the fixture, hence the reset at the end of the
    // test.
    Application::SetLinks([](const std::string& name) {
        return name == "storePage" ? std::string("https://example.org/autohaul") : std::string();
    });
    Build({.mode = 0, .level = 5, .entry = 1});
    PlayToCompletion(*this);
    gm->BtnActions("now");
    EXPECT_EQ(Stored(Settings::Rated), 1);
    EXPECT_FALSE(Active(gm->RateNowPanel));
    ASSERT_EQ(Application::OpenedLinks().size(), 1u);
    // The store outlives the rebuild, so the rating recorded by "now" is still there when this
    // second level completes.
    Build({.mode = 0, .level = 7, .entry = 1});
    PlayToCompletion(*this);
    EXPECT_FALSE(Active(gm->RateNowPanel));
    Application::SetLinks(nullptr);
}

TEST_F(Outcome, UnknownCommandsDoNothing) {
    Build({.mode = 0, .level = 2, .entry = 1});
    Frames(1);
    Time::SetTimeScale(0.5f);
    // Commands are matched exactly: capitals, a leading or trailing space and the empty string are
    // all refused.
    for (const char* command : {"Pause", "PAUSE", "", " pause", "resume ", "quit", "Next"})
        gm->BtnActions(command);
    // A command accepted by mistake would show in these checks: "pause" sets the scale to 0,
    // "resume" sets it to 1, and "next" would move the stored level from 2 to 3.
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FALSE(Active(gm->PausePanel));
    EXPECT_EQ(gm->pauseClick, 0);
    EXPECT_EQ(Stored(Settings::LevelNo0), 2);
}

}  // namespace
}  // namespace ah::gameplay_test

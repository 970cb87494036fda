// The level start: objective messages, countdown, caps on stored levels, the reset button,
// music and vehicle sounds, and stored values outside the catalogue.
#include "LevelRunFixture.h"

namespace ah::gameplay_test {
namespace {

using LevelStart = LevelRunFixture;

TEST_F(LevelStart, ObjectiveTableAndCountdownPerLevel) {
    struct Case {
        int mode, level, entry;
        const char* message;
    };
    // In most rows the number in the text is the entry. Levels 18 of mode 0 and 10 of mode 1
    // expect 6 and 3 with an entry of 2, so their text does not follow the entry.
    const Case cases[] = {
        {0, 1, 3, "Load 3 Car to Truck ...!"},
        {0, 4, 2, "Load 2 Cars to Truck ...!"},
        {0, 5, 1, "Drive Truck to Park Point...!"},
        {0, 3, 1, "UnLoad 1 Car to Truck ...!"},
        {0, 18, 2, "UnLoad 6 Cars to Truck ...!"},
        {1, 1, 2, "Load 2 Car to Truck ...!"},
        {1, 8, 2, "Load 2 Cars to Truck ...!"},
        {1, 9, 1, "Drive Truck to Park Point...!"},
        {1, 10, 2, "UnLoad 3 Cars to Truck ...!"},
        {1, 4, 1, "Drive Ship to another city and Park to Point...!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        Build({.mode = c.mode, .level = c.level, .entry = c.entry, .carsPerSet = std::max(c.entry, 2)});
        UntilObjectiveWaits();
        EXPECT_EQ(objective->ObjText->text, c.message);
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_TRUE(timer->isTime);
        // Both modes read the same GameTime array: level 10 of mode 1 expects 110, just as level
        // 10 of mode 0 would.
        EXPECT_NEAR(timer->time, 101 + (c.level - 1), 2);  // GameTime[level - 1], minus the typing
        EXPECT_TRUE(
            Active(c.mode == 0 ? gm->LevelsForArrows[c.level - 1] : gm->LevelsForArrowsMode2[c.level - 1]));
    }
}

TEST_F(LevelStart, ResetButtonIsArmedTenSecondsOfGameTimeIntoLoadingLevels) {
    // One level of each kind: 1 is loading, 2 driving and 3 unloading. Only the first may show the
    // button.
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        Build({.mode = 0, .level = level, .entry = 1});
        UntilObjectiveWaits();
        Frames(60 * 20);  // the game stands still while the objective waits: nothing is armed
        EXPECT_FALSE(Active(gm->ResetPositionBtn));
        ConfirmObjective();
        // The checks after 9 and then 11 seconds of running game time bracket the ten-second mark
        // without depending on the exact frame.
        Frames(60 * 9);
        EXPECT_FALSE(Active(gm->ResetPositionBtn));
        Frames(60 * 2);
        EXPECT_EQ(Active(gm->ResetPositionBtn), level == 1);
    }
}

TEST_F(LevelStart, StoredLevelsAtOrAboveTheLastAreCapped) {
    struct Case {
        int mode, stored, played;
    };
    // The last level itself, 20 or 10, is included to show that the cap leaves it as it is; 25
    // must become 20 and 99 must become 10.
    for (Case c : {Case{0, 25, 20}, Case{0, 21, 20}, Case{0, 20, 20}, Case{1, 11, 10}, Case{1, 10, 10},
                   Case{1, 99, 10}}) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.stored);
        Build({.mode = c.mode, .level = c.stored, .entry = 1});
        Frames(1);
        EXPECT_EQ(gm->levelNo, c.played);
        // The capped number has to be written back to the store too. The default of -1 makes a
        // missing key fail the comparison.
        EXPECT_EQ(store.GetInt(Settings::LevelNoKey(c.mode).key, -1), c.played);
        EXPECT_NEAR(timer->time, 101 + (c.played - 1), 1);
    }
}

TEST_F(LevelStart, EmptyStoreStartsLevelOneOfTruckMode) {
    // With storeMode off, Build writes neither the mode nor the level, so the start has to fall
    // back on its own defaults.
    Build({.entry = 2, .storeMode = false});
    UntilObjectiveWaits();
    EXPECT_EQ(gm->levelNo, 1);
    EXPECT_EQ(objective->ObjText->text, "Load 2 Car to Truck ...!");
    EXPECT_FALSE(Active(gm->mode2EnvAndTraffic));
    EXPECT_TRUE(Active(gm->LevelsForArrows[0]));
    EXPECT_EQ(AdsOf("banner").size(), 1u);
    EXPECT_EQ(AdsOf("banner")[0].position, "top_left");
}

TEST_F(LevelStart, MusicAndVehicleSoundsFollowTheSettings) {
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        // Both settings must be stored before Build, because the level start acts on them.
        store.SetInt("Music", on);
        store.SetInt("Sound", on);
        Build({.mode = 0, .level = 4, .entry = 2});
        Frames(1);
        // The fixture turns playOnAwake off for this source, so if it is playing, the level
        // started it.
        EXPECT_EQ(gm->ThisSources[0]->IsPlaying(), on == 1);
        // ASSERT stops the test here if the reference is empty, since the next line dereferences
        // it.
        ASSERT_TRUE(gm->AllAudiosources);
        // Level 4 with an entry of 2 puts the player in CarsNew[1], so the sounds must be the
        // child of that car and not of a truck or another car.
        EXPECT_EQ(&gm->AllAudiosources->Xform(), cars->CarsNew[1]->Xform().Find("All Audio Sources"));
        EXPECT_EQ(Active(gm->AllAudiosources), on == 1);
    }
}

TEST_F(LevelStart, StoredValuesOutsideTheCatalogueNeverCrash) {
    struct Case {
        int mode, level;
        bool faultLogged;  // an out-of-range array step stops and says so
    };
    // Level 0 gives index -1 in tables read by level - 1, and the negative levels fall below the
    // range as well. An unknown mode with a valid level is expected to log no fault.
    const Case cases[] = {{0, 0, true},  {0, -4, true}, {1, 0, true},
                          {1, -1, true}, {5, 3, false}, {-1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.level);
        Build({.mode = c.mode, .level = c.level, .entry = 2});
        Frames(5);
        EXPECT_EQ(Log::Contains("MissingReference"), c.faultLogged);
        EXPECT_FALSE(Active(gm->GameCompletePanel));
        // The level's buttons and the frame loop go on.
        gm->BtnActions("pause");
        EXPECT_TRUE(Active(gm->PausePanel));
        gm->BtnActions("resume");
        Frames(5);
        // A scale of 1 shows that resume undid the pause even though the start had stopped part
        // way.
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

}  // namespace
}  // namespace ah::gameplay_test

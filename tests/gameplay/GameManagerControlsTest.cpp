// The control switcher's car sets, the on-foot joystick, horn and ship engine buttons.
#include "LevelRunFixture.h"

namespace ah::gameplay_test {
namespace {

using Controls = LevelRunFixture;

TEST_F(Controls, CarHandOverUsesTheLevelsSetAndGuide) {
    struct Case {
        int mode, level, index;
        bool secondSet;
    };
    // Levels and car indices count from 1, the arrays from 0. For mode 0, level 7, index 3 the car
    // is Cars[2] and its guide is child 2 of LevelsForArrows[6]. Mode 1 level 5 and mode 0 level
    // 19 take CarsNew instead.
    for (Case c : {Case{0, 7, 3, false}, Case{1, 5, 2, true}, Case{1, 8, 1, false}, Case{1, 10, 2, false},
                   Case{0, 19, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.level);
        Build({.mode = c.mode, .level = c.level, .entry = 3, .carsPerSet = 3});
        Frames(1);
        // Drops what building and the first frame logged, so the line matched below comes from the
        // hand-over itself.
        Log::Clear();
        Transform& spot = gm->DummyTruckLoadPos[0].Value();
        cars->ChangeCarControlTo(c.index, spot);
        EXPECT_TRUE(Log::Contains(c.secondSet ? "AboveCall" : "BelowCall"));
        Array<Ref<SceneObject>>& set = c.secondSet ? cars->CarsNew : cars->Cars;
        // Compares the whole list of active cars, so a car left on from before fails as surely as
        // the wrong one.
        EXPECT_EQ(ActiveIndices(set), std::vector<int>{c.index - 1});
        EXPECT_EQ(set[c.index - 1]->Xform().Position(), spot.Position());
        EXPECT_EQ(set[c.index - 1]->Xform().Rotation(), spot.Rotation());
        EXPECT_EQ(camera->playerCar.Get(), &set[c.index - 1]->Xform());
        Ref<SceneObject>& guide =
            c.mode == 0 ? gm->LevelsForArrows[c.level - 1] : gm->LevelsForArrowsMode2[c.level - 1];
        EXPECT_TRUE(guide->Xform().GetChild(c.index - 1).Object().ActiveSelf());
    }
}

TEST_F(Controls, OnFootJoystickOnlyOnDrivingLevels) {
    struct Case {
        int mode, level;
        bool joystick, badge;
    };
    // The badge is not simply the opposite of the joystick: mode 0 level 3 shows neither, while
    // mode 1 levels 3 and 4 show the badge alone.
    for (Case c : {Case{0, 5, true, false}, Case{0, 3, false, false}, Case{1, 6, true, false},
                   Case{1, 3, false, true}, Case{1, 4, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.level);
        Build({.mode = c.mode, .level = c.level, .entry = 1});
        Frames(1);
        gm->JoystickPanelOn();
        EXPECT_EQ(Active(gm->leftJoyStick), c.joystick);
        EXPECT_EQ(gm->levelNoImg->Object().ActiveSelf(), c.badge);
    }
}

TEST_F(Controls, HornAndShipEngineButtons) {
    struct Case {
        int mode, level;
        bool shipHorn, engine;
    };
    // Mode and level decide together. Level 4 has the ship's horn and engine in mode 1 but not in
    // mode 0, and mode 1 level 6 has neither.
    for (Case c : {Case{1, 4, true, true}, Case{0, 4, false, false}, Case{1, 6, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.level);
        Build({.mode = c.mode, .level = c.level, .entry = 1});
        Frames(1);
        gm->PointerEnterBtn();
        EXPECT_EQ(gm->shipHornSound->IsPlaying(), c.shipHorn);
        // Exactly one of the two horns sounds on a press, and the release must silence both
        // whichever it was.
        EXPECT_EQ(gm->hornSound->IsPlaying(), !c.shipHorn);
        gm->PointerUpBtn();
        EXPECT_FALSE(gm->shipHornSound->IsPlaying());
        EXPECT_FALSE(gm->hornSound->IsPlaying());
        gm->RaceOrBrakeBtnDown();
        EXPECT_EQ(gm->shipSound->IsPlaying(), c.engine);
        gm->RaceOrBrakeBtnUP();
        EXPECT_FALSE(gm->shipSound->IsPlaying());
    }
}

TEST_F(Controls, ResetWithoutAPlayerVehicleDoesNothing) {
    Build({.mode = 0, .level = 2, .entry = 1});
    Frames(1);
    // Leaves the reset without an active vehicle to work on. It must return without logging a
    // missing reference.
    gm->trucks[0]->SetActive(false);
    gm->ResetCurrentCar();
    EXPECT_FALSE(Log::Contains("MissingReference"));
}

}  // namespace
}  // namespace ah::gameplay_test

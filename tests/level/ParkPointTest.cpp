// Park point: the bar fills by physics-step time per staying "Player" collider, any leaving
// collider resets it, completion happens once and reports before the replacement car.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "level/PointActivityController.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"

using namespace ah;
using namespace ah::test;

namespace {

class ParkPointTest : public LevelFixture {
  protected:
    struct Spot {
        PointActivityController* park;
        Slider* bar;
        SceneObject* replaceCar;
        SceneObject* car;
        AudioSource* sound;
    };
    /// A park point at x = `x` with a 3 s bar, its replacement car, and a "Player" car 20 units away.
    Spot MakeSpot(float x) {
        SceneObject& point = Box("ParkPoint", Vec3(x, 0, 0), Vec3(4), true);
        auto& park = point.AddComponent<PointActivityController>();
        SceneObject& barObj = Make("Bar");
        auto& bar = barObj.AddComponent<Slider>();
        bar.maxValue = 3;
        barObj.SetActive(false);
        SceneObject& replace = Make("ReplaceCar", nullptr, Vec3(x, 0, 0));
        replace.SetActive(false);
        auto& sound = point.AddComponent<AudioSource>();
        sound.clip = std::make_shared<AudioClip>();
        sound.playOnAwake = false;
        park.ProgressSlider = bar;
        park.ReplaceCar = replace;
        park.ParkedAudioSource = sound;
        SceneObject& car = Box("Car", Vec3(x, 0, -20), Vec3(1));
        car.SetTag("Player");
        Body(car, true);
        return {&park, &bar, &replace, &car, &sound};
    }
    void Drive(SceneObject& o, Vec3 at) { o.Xform().SetPosition(at); }
    Vec3 In(const Spot& s) { return s.park->Xform().Position(); }
    Vec3 Out(const Spot& s) { return In(s) + Vec3(0, 0, -20); }
};

TEST_F(ParkPointTest, HoldingTheVehicleForTheBarsMaximumParksItOnce) {
    SetLevel(0, 2);
    GameManager& gm = MakeLevelController(2);
    gm.Points = 1;
    Spot s = MakeSpot(0);
    Play();
    Steps(2);
    EXPECT_EQ(s.park->levelNo, 2);
    EXPECT_FALSE(s.bar->Object().ActiveSelf());

    Drive(*s.car, In(s));
    Steps(1);  // enter and the first stay in one step
    EXPECT_TRUE(s.bar->Object().ActiveSelf());
    EXPECT_NEAR(s.bar->Value(), 0.02f, 1e-5f);
    Steps(148);
    EXPECT_NEAR(s.bar->Value(), 2.98f, 1e-3f);
    EXPECT_FALSE(s.park->IsEnter);
    Steps(1);  // 3 s of game time held: done in this step
    EXPECT_TRUE(s.park->IsEnter);
    EXPECT_EQ(gm.Points, 0);
    EXPECT_EQ(s.sound->plays, 1);
    EXPECT_FALSE(s.bar->Object().ActiveSelf());
    EXPECT_FALSE(s.park->Object().ActiveSelf());
    EXPECT_TRUE(s.car->ActiveSelf());  // a driving level puts no car in its place
    EXPECT_FALSE(s.replaceCar->ActiveSelf());
    Steps(50);
    EXPECT_EQ(gm.Points, 0);
}

TEST_F(ParkPointTest, TwoPlayerCollidersFillTwiceAsFast) {
    SetLevel(0, 2);
    GameManager& gm = MakeLevelController(2);
    gm.Points = 1;
    Spot s = MakeSpot(0);
    // A second collider on the same body, also tagged "Player" (the cab of a truck).
    Box("Cab", Vec3(0, 0, -18.5f), Vec3(1), false, s.car).SetTag("Player");
    Play();
    Steps(1);
    Drive(*s.car, In(s));
    Steps(10);
    float early = s.bar->Value();
    Steps(10);
    EXPECT_NEAR(s.bar->Value() - early, 10 * 2 * 0.02f, 1e-4f);  // two stays per step
    Steps(56);                                                   // about 1.5 s for a 3 s bar
    EXPECT_TRUE(s.park->IsEnter);
    EXPECT_EQ(gm.Points, 0);
}

TEST_F(ParkPointTest, LeavingResetsTheBarWhoeverLeaves) {
    SetLevel(0, 2);
    GameManager& gm = MakeLevelController(2);
    gm.Points = 1;
    Spot s = MakeSpot(0);
    SceneObject& walker = Box("Walker", Vec3(0, 0, -30), Vec3(0.5f));
    walker.SetTag("Character");
    Body(walker, true);
    Play();
    Steps(1);

    Drive(*s.car, In(s));
    Steps(100);
    Drive(*s.car, Out(s));  // out before the bar is full
    Steps(1);
    EXPECT_EQ(s.bar->Value(), 0);
    EXPECT_FALSE(s.bar->Object().ActiveSelf());
    Drive(*s.car, In(s));
    Steps(100);
    EXPECT_NEAR(s.bar->Value(), 2, 1e-3f);  // back in: from 0 again

    Drive(walker, In(s));  // the driver walks through while the car stays
    Steps(1);
    Drive(walker, Out(s));
    Steps(1);  // the walker's exit zeroes the bar...
    EXPECT_EQ(s.bar->Value(), 0);
    EXPECT_FALSE(s.bar->Object().ActiveSelf());
    Steps(1);  // ...and the car's next stay shows it again, filling from 0
    EXPECT_TRUE(s.bar->Object().ActiveSelf());
    EXPECT_NEAR(s.bar->Value(), 0.02f, 1e-5f);
    EXPECT_EQ(gm.Points, 1);
}

TEST_F(ParkPointTest, PausedGameHoldsTheBarAndSoundOffParksSilently) {
    SetLevel(0, 2);
    Settings::Set(Settings::Sound, 0);
    GameManager& gm = MakeLevelController(2);
    gm.Points = 1;
    Spot s = MakeSpot(0);
    Play();
    Steps(1);
    Drive(*s.car, In(s));
    Steps(50);
    float held = s.bar->Value();
    Time::SetTimeScale(0);
    Frames(200);
    EXPECT_EQ(s.bar->Value(), held);
    Time::SetTimeScale(1);
    Steps(100);
    EXPECT_TRUE(s.park->IsEnter);
    EXPECT_EQ(s.sound->plays, 0);
}

TEST_F(ParkPointTest, ModeAndLevelDecideTheReportAndTheReplacementCar) {
    struct Case {
        int mode, level;
        int pointsChange;  // -1 decrement, +1 increment, 0 no report
        bool replaces;
    };
    const Case cases[] = {
        {0, 4, -1, true},   {0, 6, +1, false}, {0, 20, -1, false}, {1, 4, -1, false},
        {0, 21, -1, false}, {1, 5, -1, true},  {1, 10, +1, false}, {2, 1, 0, false},
    };
    GameManager& gm = MakeLevelController(1);
    Play();
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        SetLevel(c.mode, c.level);
        gm.levelNo = c.level;
        gm.Points = 2;
        Spot s = MakeSpot(x += 50);
        Steps(1);
        Drive(*s.car, In(s));
        Steps(150);
        EXPECT_TRUE(s.park->IsEnter);
        EXPECT_EQ(gm.Points, 2 + c.pointsChange);
        EXPECT_EQ(s.replaceCar->ActiveSelf(), c.replaces);
        EXPECT_EQ(s.car->ActiveSelf(), !c.replaces);
        EXPECT_FALSE(s.park->Object().ActiveSelf());
    }
}

TEST_F(ParkPointTest, MissingPartsStopOnlyTheirStep) {
    SetLevel(0, 4);  // loading: the replacement car is needed
    GameManager& gm = MakeLevelController(4);
    gm.Points = 3;
    Spot s = MakeSpot(0);
    s.park->ReplaceCar = nullptr;
    s.park->ParkedAudioSource = nullptr;  // optional: parks silently
    Spot bare = MakeSpot(50);
    bare.park->ProgressSlider = nullptr;
    Play();
    Steps(1);
    Drive(*s.car, In(s));
    Drive(*bare.car, In(bare));
    Steps(150);
    EXPECT_EQ(gm.Points, 2);  // the car was still counted; the point without its bar counted nothing
    EXPECT_TRUE(Log::Contains("ReplaceCar is missing"));
    EXPECT_FALSE(s.park->Object().ActiveSelf());  // and the park point still switched itself off
    EXPECT_TRUE(Log::Contains("ProgressSlider is missing"));
    EXPECT_FALSE(bare.park->IsEnter);
}

}  // namespace

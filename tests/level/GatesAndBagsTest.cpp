// Gates, ship doors and cash bags, driven by a vehicle moving through real trigger volumes. Each
// bag pays its own 10 at once; the pop-up and the counter show the running total.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "level/TriggerEnterScript.h"
#include "level/TruckInsideDummyCar.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace ah;
using namespace ah::test;

namespace {

// Moves a tagged vehicle through trigger volumes and checks the effect on the level controller's
// animators, sounds and pop-up and on the stored cash. SetUp wires the controller's references; a
// test then stores the level, builds the vehicle and volumes, and calls Play() before driving.
// DriveTo only teleports, so enter and leave events arrive with the next physics step, which is
// why Steps follows each move. Pop-ups run on scaled time, which RunFor lets pass.
class GatesAndBagsTest : public LevelFixture {
  protected:
    void SetUp() override {
        // Must come first: it creates the engine's store and the scene in which everything below
        // is built.
        LevelFixture::SetUp();
        gm = &MakeLevelController(1);
        auto animator = [&](const char* name, const char* param) {
            auto& a = Make(name).AddComponent<Animator>();
            // The parameter is declared as false, so a later true can only come from a trigger
            // event.
            a.SetParameters(Json{{param, false}});
            return Ref<Animator>(a);
        };
        gm->gateAnim = animator("Gate", "gate_open");
        gm->shipEnterDoorAnim = animator("EntryDoor", "door_open");
        gm->shiGarageDoorAnim = animator("GarageDoor", "door_open");
        auto sound = [&](const char* name) {
            auto& s = Make(name).AddComponent<AudioSource>();
            s.clip = std::make_shared<AudioClip>();
            // Without this the play counts could include a start of their own; the tests compare
            // exact numbers.
            s.playOnAwake = false;
            return Ref<AudioSource>(s);
        };
        gm->gateOpenCloseSound = sound("GateSound");
        gm->cashCollectSound = sound("CashSound");
        SceneObject& popup = Make("CoinsImg");
        gm->coinsImg = popup.AddComponent<Image>();
        // Hidden from the start, so a visible pop-up means that a bag was collected.
        popup.SetActive(false);
        gm->coinsTxt = Make("CoinsTxt").AddComponent<Text>();
    }
    /// A "Player" vehicle carrying the component under test, with a first child of its own.
    template <class T>
    T& MakeVehicle(Vec3 at = Vec3(0, 0, -50)) {
        // The default position is 50 units away in z from the volumes, so nothing is touched
        // before the first DriveTo.
        vehicle = &Box("Vehicle", at, Vec3(1));
        vehicle->SetTag("Player");
        // Kinematic, so the vehicle stays exactly where a test puts it and still raises trigger
        // events.
        Body(*vehicle, true);
        // Has to be the vehicle's first child, as the harbour mode test expects that one to be
        // hidden. Create further children after it.
        dressing = &Make("Dressing", vehicle);
        return vehicle->AddComponent<T>();
    }
    SceneObject& Volume(const char* tag, Vec3 at) {
        // Volumes are 3 wide and the tests place them 10 apart: one at x 10 covers 8.5 to 11.5 and
        // the next begins at 18.5, so the vehicle touches one at a time.
        SceneObject& v = Box(tag, at, Vec3(3), true);
        v.SetTag(tag);
        return v;
    }
    void DriveTo(Vec3 at) { vehicle->Xform().SetPosition(at); }
    int Cash() { return Settings::Get(Settings::TotalCash); }
    bool PopupShown() { return gm->coinsImg->Object().ActiveSelf(); }

    GameManager* gm = nullptr;
    SceneObject* vehicle = nullptr;
    SceneObject* dressing = nullptr;
};

TEST_F(GatesAndBagsTest, EachBagPaysItsOwnTenAtOnceAndThePopupShowsTheTotal) {
    SetLevel(0, 2);
    auto& car = MakeVehicle<TriggerEnterScript>();
    SceneObject& bag1 = Volume("TrashBag", Vec3(10, 0, 0));
    Volume("TrashBag", Vec3(20, 0, 0));
    Volume("TrashBag", Vec3(30, 0, 0));
    Play();
    Steps(1);
    const int expected[] = {210, 220, 230};  // a fresh installation starts from 200
    for (int i = 0; i < 3; ++i) {
        DriveTo(Vec3(10.f * (i + 1), 0, 0));
        Steps(1);
        EXPECT_EQ(Cash(), expected[i]);
        EXPECT_EQ(car.score, 10 * (i + 1));
        EXPECT_TRUE(PopupShown());
        // Longer than the pop-up's one second, so each has ended before the next bag is reached.
        RunFor(1.2f);
        EXPECT_FALSE(PopupShown());
        // The text is the score of this run, 10, 20, 30, and not the stored cash, which began at
        // 200.
        EXPECT_EQ(gm->coinsTxt->text, std::to_string(10 * (i + 1)));
    }
    EXPECT_FALSE(bag1.ActiveSelf());
    EXPECT_EQ(gm->cashCollectSound->plays, 3);
}

TEST_F(GatesAndBagsTest, PopupsLastOneSecondOfScaledTimeAndShowTheTotalWhenTheyEnd) {
    SetLevel(0, 2);
    MakeVehicle<TriggerEnterScript>();
    Volume("TrashBag", Vec3(10, 0, 0));
    Volume("TrashBag", Vec3(20, 0, 0));
    Play();
    Steps(1);
    DriveTo(Vec3(10, 0, 0));
    Steps(1);
    Time::SetTimeScale(0);
    // Two seconds of real time, twice the pop-up's length, pass without using up any of it.
    Frames(120);  // paused: the pop-up waits
    EXPECT_TRUE(PopupShown());
    Time::SetTimeScale(1);
    // Uses half of the first pop-up's second, so the next bag is collected while it is still
    // showing.
    RunFor(0.5f);
    DriveTo(Vec3(20, 0, 0));
    Steps(1);
    EXPECT_EQ(Cash(), 220);
    RunFor(0.6f);  // the first pop-up has ended: the image is hidden though the second still runs
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(gm->coinsTxt->text, "20");
    // Now the second pop-up has ended as well; it writes the same total again and pays nothing
    // more.
    RunFor(0.6f);
    EXPECT_EQ(gm->coinsTxt->text, "20");
    EXPECT_EQ(Cash(), 220);
}

TEST_F(GatesAndBagsTest, GateOpensOnEnterClosesOnLeaveDoorsAreHeldOpenWhileInside) {
    SetLevel(1, 3);
    MakeVehicle<TriggerEnterScript>();
    Volume("Gate", Vec3(10, 0, 0));
    Volume("ShipDoorEnter", Vec3(20, 0, 0));
    Volume("ShipGarageEnter", Vec3(30, 0, 0));
    Volume("Character", Vec3(40, 0, 0));
    Volume("Player", Vec3(50, 0, 0));
    Play();
    Steps(1);
    AudioSource& sound = *gm->gateOpenCloseSound;

    DriveTo(Vec3(10, 0, 0));
    // Five steps inside give a single play, so the gate reacts to entering and not to staying.
    Steps(5);
    EXPECT_TRUE(gm->gateAnim->GetBool("gate_open"));
    EXPECT_EQ(sound.plays, 1);
    DriveTo(Vec3(0, 0, -50));
    Steps(1);
    EXPECT_FALSE(gm->gateAnim->GetBool("gate_open"));
    EXPECT_EQ(sound.plays, 2);

    DriveTo(Vec3(20, 0, 0));
    Steps(100);  // two seconds parked in the entry door's volume
    EXPECT_TRUE(gm->shipEnterDoorAnim->GetBool("door_open"));
    // 2 plays from the gate plus 100 steps inside the door's volume.
    EXPECT_EQ(sound.plays, 102);  // restarted on every physics step
    DriveTo(Vec3(30, 0, 0));
    // One jump leaves the entry door and enters the garage door, so a single step must close the
    // first and open the second.
    Steps(1);
    EXPECT_FALSE(gm->shipEnterDoorAnim->GetBool("door_open"));
    EXPECT_TRUE(gm->shiGarageDoorAnim->GetBool("door_open"));
    DriveTo(Vec3(40, 0, 0));
    Steps(1);
    EXPECT_FALSE(gm->shiGarageDoorAnim->GetBool("door_open"));
    // Taken after the garage door has closed, so any later play would come from the Character or
    // Player volumes.
    int plays = sound.plays;
    DriveTo(Vec3(50, 0, 0));  // other tags: nothing
    Steps(5);
    DriveTo(Vec3(0, 0, -50));
    Steps(1);
    EXPECT_EQ(sound.plays, plays);
    EXPECT_EQ(Cash(), 200);
}

TEST_F(GatesAndBagsTest, HarbourModeHidesTheVehiclesFirstChild) {
    for (int mode : {0, 1}) {
        SetLevel(mode, 2);
        auto& car = MakeVehicle<TriggerEnterScript>();
        car.Object().SetActive(false);
        // Play() runs only in the first pass; in the second, the new vehicle is made in the scene
        // that is already running.
        if (mode == 0) Play();
        car.Object().SetActive(true);
        Frames(1);
        EXPECT_EQ(dressing->ActiveSelf(), mode == 0) << "mode " << mode;
    }
}

TEST_F(GatesAndBagsTest, TruckBagsArePaidAtCollectionEvenWhenTheLevelIsLeftAtOnce) {
    SetLevel(0, 2);
    SceneObject* truckObj = nullptr;
    {
        auto& truck = MakeVehicle<TruckInsideDummyCar>();
        // Both groups must exist, since the truck component shows one and hides the other.
        truck.DummyCarParent = {Ref<SceneObject>(Make("Group0", vehicle)),
                                Ref<SceneObject>(Make("Group1", vehicle))};
        truckObj = vehicle;
    }
    Volume("TrashBag", Vec3(10, 0, 0));
    Volume("TrashBag", Vec3(20, 0, 0));
    Volume("TrashBag", Vec3(30, 0, 0));
    Play();
    Steps(1);
    auto& truck = *truckObj->GetComponent<TruckInsideDummyCar>();
    DriveTo(Vec3(10, 0, 0));
    Steps(1);
    EXPECT_EQ(Cash(), 210);  // at once, not when the pop-up ends
    RunFor(3);
    EXPECT_EQ(gm->coinsTxt->text, "10");
    DriveTo(Vec3(20, 0, 0));
    Steps(1);
    // Half a second keeps the second bag's pop-up open while the third bag is collected, so two
    // are pending when the level is left.
    RunFor(0.5f);
    DriveTo(Vec3(30, 0, 0));
    Steps(1);
    EXPECT_EQ(truck.score, 30);
    EXPECT_EQ(Cash(), 230);
    // Leave the level inside the pop-ups' second: nothing collected is lost.
    engine.ActivateScene(std::make_unique<Scene>("MainMenu"));
    // Two seconds in the new scene outlast both pop-ups, so the cash is shown to be neither lost
    // nor paid twice.
    Frames(120);
    EXPECT_EQ(Cash(), 230);
}

}  // namespace

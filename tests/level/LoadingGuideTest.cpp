// The loading level's target point: at the open ramp's foot until the car is lined up on that
// ramp, then on the deck slot the stage opened, in the transporter's own frame however it stands.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "core/TriggerTags.h"
#include "level/DummyTruckController.h"
#include "level/LoadingGuide.h"

namespace ah::test {
namespace {

class LoadingGuideTest : public LevelFixture {
  protected:
    // Transporter-local places, as the scene lays them out: ramps run along +z to the decks.
    static constexpr Vec3 kUpperFoot{0, 0, -22}, kLowerFoot{0, 0, -13}, kUpperSlot{0, 3.7f, 3},
        kLowerSlot{0, 1.5f, -5.4f};

    void SetUp() override {
        LevelFixture::SetUp();
        truckObj = &Make("Truck", nullptr, Vec3(100, 0, 50));
        truckObj->Xform().SetRotation(math::Euler(0, 180, 0));  // parked facing south
        truck = &truckObj->AddComponent<DummyTruckController>();
        for (auto [name, foot] : {std::pair{"UpperRamp", kUpperFoot}, std::pair{"LowerRamp", kLowerFoot}}) {
            SceneObject& ramp = Make(name, truckObj);
            Make("Foot", &ramp, Local(foot));
            truck->Planes.Add(Ref<SceneObject>(ramp));
        }
        upperSlot = &Make("Park4", truckObj, Local(kUpperSlot));
        lowerSlot = &Make("Park1", truckObj, Local(kLowerSlot));
        truck->ParkPoints = {Ref<SceneObject>(*lowerSlot), Ref<SceneObject>(*upperSlot)};
        SceneObject& target = Make("LoadTarget", truckObj, Local(kUpperFoot));
        guide = &target.AddComponent<LoadingGuide>();
        guide->truck = *truck;
        for (SceneObject* ramp : {&truck->Planes[0].Value(), &truck->Planes[1].Value()})
            guide->rampFeet.Add(Ref<Transform>(ramp->Xform().GetChild(0)));
        car = &Make("Car");
        car->SetTag(Tags::Player);
    }
    Vec3 Local(Vec3 p) const { return truckObj->Xform().TransformPoint(p); }
    Vec3 Target() const { return guide->Xform().Position(); }

    SceneObject *truckObj = nullptr, *upperSlot = nullptr, *lowerSlot = nullptr, *car = nullptr;
    DummyTruckController* truck = nullptr;
    LoadingGuide* guide = nullptr;
};

TEST_F(LoadingGuideTest, StandsWhereTheCarHasToGoNext) {
    struct Case {
        const char* name;
        bool upperDeck;  // the stage opened the upper slot and its ramp (else the lower ones)
        Vec3 car;        // transporter-local
        Vec3 target;     // transporter-local
    };
    const Case cases[] = {
        {"far behind the ramp", true, Vec3(8, 0, -44), kUpperFoot},
        {"lined up, just short of the foot", true, Vec3(1, 0, -25), kUpperSlot},
        {"half way up the ramp", true, Vec3(0.5f, 2, -15), kUpperSlot},
        {"on the deck short of the slot", true, Vec3(0, 3.7f, -4), kUpperSlot},
        {"beside the transporter, level with the deck", true, Vec3(6, 0, -4), kUpperFoot},
        {"in front of the cab, on the centre line", false, Vec3(0, 0, 12), kLowerFoot},
        {"behind the lower ramp", false, Vec3(-3, 0, -30), kLowerFoot},
        {"on the lower ramp", false, Vec3(0, 0.8f, -10), kLowerSlot},
    };
    Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        truck->SetPlane(c.upperDeck ? 1 : 2);
        upperSlot->SetActive(c.upperDeck);
        lowerSlot->SetActive(!c.upperDeck);
        car->Xform().SetPosition(Local(c.car));
        Frames(1);
        const Vec3 want = Local(c.target);
        EXPECT_NEAR(glm::distance(Target(), want), 0, 1e-3f)
            << "at " << Target().x << " " << Target().y << " " << Target().z;
    }
}

// Moved by something else while the car, the ramps and the slots stand still, the point is back
// where the car has to go on the next frame.
TEST_F(LoadingGuideTest, TakesBackItsPlaceWhenMovedFromOutside) {
    Play();
    truck->SetPlane(1);
    lowerSlot->SetActive(false);
    car->Xform().SetPosition(Local(Vec3(8, 0, -44)));
    Frames(1);
    EXPECT_NEAR(glm::distance(Target(), Local(kUpperFoot)), 0, 1e-3f);
    guide->Xform().SetPosition(Vec3(0, 50, 0));
    Frames(1);
    EXPECT_NEAR(glm::distance(Target(), Local(kUpperFoot)), 0, 1e-3f);
}

// Between two stages (and on unloading levels) no slot is open: the point stays where it was.
TEST_F(LoadingGuideTest, WithNoOpenSlotItStaysWhereItWas) {
    Play();
    truck->SetPlane(1);
    lowerSlot->SetActive(false);
    car->Xform().SetPosition(Local(Vec3(0, 2, -15)));
    Frames(1);
    ASSERT_NEAR(glm::distance(Target(), Local(kUpperSlot)), 0, 1e-3f);
    upperSlot->SetActive(false);
    car->Xform().SetPosition(Local(Vec3(8, 0, -44)));
    Frames(2);
    EXPECT_NEAR(glm::distance(Target(), Local(kUpperSlot)), 0, 1e-3f);
}

// The open slot and ramp are looked up again whenever something turns on or off, also when it is
// a parent that turns (the car stands still throughout, so only the stage's change moves it).
TEST_F(LoadingGuideTest, FollowsTheStageAsItOpensAnotherSlot) {
    Play();
    truck->SetPlane(1);
    lowerSlot->SetActive(false);
    car->Xform().SetPosition(Local(Vec3(0, 0, -30)));
    Frames(1);
    ASSERT_NEAR(glm::distance(Target(), Local(kUpperFoot)), 0, 1e-3f);

    truck->SetPlane(2);
    upperSlot->SetActive(false);
    lowerSlot->SetActive(true);
    Frames(1);
    EXPECT_NEAR(glm::distance(Target(), Local(kLowerFoot)), 0, 1e-3f);

    // The lower slot's ramp goes off with a parent: no ramp is open, so the slot itself is aimed at.
    SceneObject& group = Make("Ramps", truckObj);
    truck->Planes[1]->Xform().SetParent(&group.Xform());
    group.SetActive(false);
    Frames(1);
    EXPECT_NEAR(glm::distance(Target(), Local(kLowerSlot)), 0, 1e-3f);
}

}  // namespace
}  // namespace ah::test

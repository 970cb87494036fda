// Boarding fade: alpha from accumulated scaled frame time, the swap only at full cover, the hold,
// the fade back, and the handler switching itself off.
#include <gtest/gtest.h>

#include "../level/LevelFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/TruckInHandler.h"
#include "platform/ui/Image.h"

using namespace ah;
using namespace ah::test;

namespace {

class BoardingFadeTest : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        SceneObject& fade = Make("Fade");
        fade.SetActive(false);
        image = &fade.AddComponent<Image>();
        image->color = Color{0.2f, 0.4f, 0.6f, 0.9f};
        walker = &Make("Driver");
        walker->SetTag("Character");
        truck = &Make("TruckControls");
        truck->SetActive(false);
        cabDriver = &Make("DummyDriver");
        cabDriver->SetActive(false);
        handler = &Make("TruckIn").AddComponent<TruckInHandler>();
        handler->FadeInFadeOutImage = *image;
        handler->CharacterObjs = {Ref<SceneObject>(*walker)};
        handler->TruckObjs = {Ref<SceneObject>(*truck)};
        handler->dummyDriver = *cabDriver;
    }
    Image* image = nullptr;
    SceneObject* walker = nullptr;
    SceneObject* truck = nullptr;
    SceneObject* cabDriver = nullptr;
    TruckInHandler* handler = nullptr;
};

TEST_F(BoardingFadeTest, FadesToCoverSwapsHoldsFadesBackAndDisarms) {
    Play();
    Frames(1);
    handler->StartSequence(handler->FadeInOut());
    EXPECT_TRUE(image->Object().ActiveSelf());
    EXPECT_EQ(image->color.a, 0);

    // Covering: alpha follows the frame time, so at 60 frames a second it is full after ~1 s.
    Frames(31);
    EXPECT_NEAR(image->color.a, 31 * kFrameDt, 1e-3f);
    EXPECT_TRUE(walker->ActiveSelf());  // nothing swapped before full cover
    EXPECT_FALSE(truck->ActiveSelf());
    Frames(30);
    EXPECT_EQ(image->color.a, 1);
    EXPECT_FALSE(walker->ActiveSelf());
    EXPECT_TRUE(truck->ActiveSelf());
    // The picture's own colour is kept; only alpha changes.
    EXPECT_EQ(image->color.r, 0.2f);
    EXPECT_EQ(image->color.g, 0.4f);
    EXPECT_EQ(image->color.b, 0.6f);

    RunFor(0.9f);  // holding full cover for a second
    EXPECT_EQ(image->color.a, 1);
    RunFor(0.6f);
    EXPECT_GT(image->color.a, 0.2f);
    EXPECT_LT(image->color.a, 0.9f);
    EXPECT_FALSE(cabDriver->ActiveSelf());
    RunFor(0.6f);
    EXPECT_FALSE(image->Object().ActiveSelf());
    EXPECT_EQ(image->color.a, 0);
    EXPECT_TRUE(cabDriver->ActiveSelf());
    EXPECT_FALSE(handler->Object().ActiveSelf());  // used once
}

TEST_F(BoardingFadeTest, PausedGameHoldsTheFade) {
    Play();
    Frames(1);
    handler->StartSequence(handler->FadeInOut());
    Frames(21);
    float a = image->color.a;
    Time::SetTimeScale(0);
    Frames(300);
    EXPECT_EQ(image->color.a, a);
    EXPECT_TRUE(walker->ActiveSelf());
    Time::SetTimeScale(1);
    RunFor(1);
    EXPECT_FALSE(walker->ActiveSelf());
}

TEST_F(BoardingFadeTest, MissingFadeImageStopsTheFadeBeforeAnythingIsSwitched) {
    handler->FadeInFadeOutImage = nullptr;
    Play();
    Frames(1);
    handler->StartSequence(handler->FadeInOut());
    RunFor(3.5f);
    EXPECT_TRUE(Log::Contains("FadeInFadeOutImage is missing"));
    EXPECT_TRUE(walker->ActiveSelf());
    EXPECT_FALSE(truck->ActiveSelf());
}

TEST_F(BoardingFadeTest, MissingDummyDriverStopsOnlyTheEndOfTheFade) {
    handler->dummyDriver = nullptr;  // the end step needs it
    Play();
    Frames(1);
    handler->StartSequence(handler->FadeInOut());
    RunFor(3.5f);
    EXPECT_TRUE(truck->ActiveSelf());  // what was switched before the gap stays switched
    EXPECT_TRUE(Log::Contains("dummyDriver is missing"));
    EXPECT_TRUE(handler->Object().ActiveSelf());  // the sequence stopped before disarming
}

TEST_F(BoardingFadeTest, OnlyTheWalkingDriverStartsTheFade) {
    Box("Boarding", Vec3(0), Vec3(3), true).AddComponent<TruckInHandler>();
    Play();
    Steps(1);
    // The handler's volume: the walking driver (tag "Character") boards, a "Player" car does not.
    SceneObject& volume = *S().Find("/Boarding");
    auto& h = *volume.GetComponent<TruckInHandler>();
    h.FadeInFadeOutImage = *image;
    h.CharacterObjs = {Ref<SceneObject>(*walker)};
    h.dummyDriver = *cabDriver;
    SceneObject& car = Box("Car", Vec3(0, 0, -10), Vec3(1));
    car.SetTag("Player");
    Body(car, true);
    walker->AddComponent<BoxCollider>();
    Body(*walker, true).Object().Xform().SetPosition(Vec3(0, 0, -20));
    Steps(2);
    car.Xform().SetPosition(Vec3(0));
    Steps(5);
    EXPECT_FALSE(image->Object().ActiveSelf());
    walker->Xform().SetPosition(Vec3(0));
    Steps(1);
    EXPECT_TRUE(image->Object().ActiveSelf());
    RunFor(3.5f);
    EXPECT_FALSE(walker->ActiveSelf());
    EXPECT_FALSE(volume.ActiveSelf());
}

TEST_F(BoardingFadeTest, OnlyTheHarbourModeShowsTheLevelBadgeAtTheEnd) {
    GameManager& gm = MakeLevelController(2);
    SceneObject& badge = Make("LevelNoImg");
    gm.levelNoImg = badge.AddComponent<Image>();
    badge.SetActive(false);
    Play();
    for (int mode : {0, 1}) {
        SetLevel(mode, 2);
        handler->Object().SetActive(true);
        handler->StartSequence(handler->FadeInOut());
        RunFor(3.5f);
        EXPECT_FALSE(handler->Object().ActiveSelf());
        EXPECT_EQ(badge.ActiveSelf(), mode == 1) << "mode " << mode;
    }
}

}  // namespace

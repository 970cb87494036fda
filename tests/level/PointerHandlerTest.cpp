// Destination arrow: the target by mode, level, equipped truck and the level's counter.
#include <gtest/gtest.h>

#include <functional>

#include "LevelFixture.h"
#include "level/PointerHandler.h"

using namespace ah;
using namespace ah::test;

namespace {

class PointerHandlerTest : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        gm = &MakeLevelController(1);
        // Targets far apart on a circle around the arrow, so the direction tells them apart.
        auto spot = [&](const std::string& name, float degrees) {
            Vec3 at = math::Euler(0, degrees, 0) * Vec3(0, 0, 100);
            return Ref<Transform>(Make(name, nullptr, at).Xform());
        };
        for (int i = 0; i < 5; ++i) destinations.Add(spot("Dest" + std::to_string(i), 10.f * i));
        for (int i = 0; i < 7; ++i)
            truckDestinations.Add(spot("TruckDest" + std::to_string(i), 100.f + 10 * i));
        for (int i = 0; i < 4; ++i)
            gm->LoadCarStartPositions.Add(spot("CarPlace" + std::to_string(i), 200.f + 10 * i));
        SceneObject& park = Make("ParkMode2", nullptr, math::Euler(0, 300, 0) * Vec3(0, 0, 100));
        gm->truckParkPointMode2 = {Ref<SceneObject>(park)};
        MakeArrow();
        Play();
    }
    /// A new arrow, inactive: it reads the level before its first frame once activated.
    void MakeArrow() {
        arrowObj = &Make("Arrow");
        arrowObj->SetActive(false);
        auto& p = arrowObj->AddComponent<PointerHandler>();
        p.PointerObject = arrowObj->Xform();
        p.DestinationPoint = destinations;
        p.TruckDestinationPoint = truckDestinations;
        pointer = &p;
    }
    /// The yaw the arrow points along, degrees in [0, 360).
    float ArrowYaw() { return arrowObj->Xform().EulerAngles().y; }

    GameManager* gm = nullptr;
    Array<Ref<Transform>> destinations, truckDestinations;
    SceneObject* arrowObj = nullptr;
    PointerHandler* pointer = nullptr;
};

TEST_F(PointerHandlerTest, PointsWhereThePlayerHasToGoNext) {
    struct Case {
        int mode, level, equipped, points;
        float yaw;
    };
    const Case cases[] = {
        {0, 13, 2, 0, 20},   // loading: the equipped truck's destination
        {0, 14, 0, 0, 140},  // driving: TruckDestinationPoint[14 / 3]
        {0, 2, 0, 0, 100},  {0, 20, 0, 0, 160}, {0, 9, 0, 1, 210},  // unloading: the current car's place
        {0, 21, 0, 2, 220},  // beyond the catalogue: the car places too
        {1, 2, 0, 0, 300},   // the park point of mode 1 level 2
        {1, 6, 0, 0, 110},  {1, 9, 0, 0, 120},  {1, 5, 3, 0, 30},
        {1, 4, 0, 3, 230},  // the ship level: LoadCarStartPositions[Points]
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        SetLevel(c.mode, c.level);
        Settings::Set(Settings::Equiped, c.equipped);
        gm->Points = c.points;
        MakeArrow();
        arrowObj->SetActive(true);
        Frames(2);
        EXPECT_EQ(pointer->levelNo, c.level);
        EXPECT_NEAR(ArrowYaw(), c.yaw, 0.01f);
        arrowObj->SetActive(false);
    }
}

TEST_F(PointerHandlerTest, FollowsTheCounterAndTheEquippedTruckFrameByFrame) {
    SetLevel(0, 9);
    gm->Points = 1;
    arrowObj->SetActive(true);
    Frames(1);
    EXPECT_NEAR(ArrowYaw(), 210, 0.01f);
    gm->Points = 2;  // the next car was parked
    Frames(1);
    EXPECT_NEAR(ArrowYaw(), 220, 0.01f);
    gm->Points = 4;  // after the last car there is no place at the counter: the arrow stays
    Frames(3);
    EXPECT_NEAR(ArrowYaw(), 220, 0.01f);
    EXPECT_FALSE(Log::Contains("MissingReference"));

    Settings::Set(Settings::ModeNo, 0);
    Settings::Set(Settings::LevelNo0, 1);
    MakeArrow();
    arrowObj->SetActive(true);
    Frames(1);
    EXPECT_NEAR(ArrowYaw(), 0, 0.01f);
    Settings::Set(Settings::Equiped, 4);
    Frames(1);
    EXPECT_NEAR(ArrowYaw(), 40, 0.01f);

    Settings::Set(Settings::ModeNo, 2);  // no such mode: the arrow never turns
    Frames(3);
    EXPECT_NEAR(ArrowYaw(), 40, 0.01f);
}

// Aimed once, the arrow keeps aiming while nothing it is aimed from moves: turned by something
// else, or hung under something that turns, it points back at the target on the next frame.
TEST_F(PointerHandlerTest, TurnsBackWhenTurnedFromOutsideOrWhatItHangsUnderTurns) {
    SetLevel(0, 9);
    gm->Points = 1;
    SceneObject& holder = Make("Holder");
    arrowObj->Xform().SetParent(&holder.Xform());
    arrowObj->SetActive(true);
    Frames(1);
    EXPECT_NEAR(ArrowYaw(), 210, 0.01f);
    const std::function<void()> disturbances[] = {
        [&] { arrowObj->Xform().SetRotation(math::Euler(0, 90, 0)); },
        [&] { holder.Xform().SetRotation(math::Euler(0, 45, 0)); },
        [&] { holder.Xform().SetPosition(Vec3(0, 0, 0.001f)); },
    };
    for (size_t i = 0; i < std::size(disturbances); ++i) {
        SCOPED_TRACE(i);
        disturbances[i]();
        Frames(1);
        EXPECT_NEAR(ArrowYaw(), 210, 0.01f);
    }
}

}  // namespace

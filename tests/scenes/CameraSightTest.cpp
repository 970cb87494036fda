// The driving camera keeps the player's vehicle in sight through whole levels of the shipped
// "GamePlay" scene, played by the autopilot with the player's own inputs (closed-loop steering and
// pedals, real taps): at every stage of a loading, an unloading, a driving, a harbour and the ship
// level, nothing solid stands between the camera and the vehicle's centre, and the camera is never
// inside a collider. Real physics, no display.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "HarnessRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/sim/Autopilot.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace ah::test {
namespace {

struct SightCase {
    int mode, level;
    const char* kind;
    int stages;     // the level's stages: the chase view must be seen in each
    bool countsUp;  // the level counter counts parked cars up (else what is left, down)
};

void PrintTo(const SightCase& c, std::ostream* os) {
    *os << "mode " << c.mode << " level " << c.level << " (" << c.kind << ")";
}

// What the camera showed in one stage.
struct StageSight {
    int looks = 0;     // samples taken
    int blocked = 0;   // something solid between camera and vehicle
    int buried = 0;    // the camera inside a collider
    std::string first;  // the first fault, described
};

class CameraSightTest : public HarnessRig, public ::testing::WithParamInterface<SightCase> {
  protected:
    void TearDown() override {
        harness->Execute({{"cmd", "autopilot"}, {"on", false}});
        HarnessRig::TearDown();
    }
    int Stage() {
        Component* gm = engine.ActiveScene()->Find("/GameManager")->GetComponentByType("GameManager");
        return GetFieldValue(*gm, "Points").get<int>();
    }

    /// One look through the driving camera at the vehicle the controls drive. The vehicle's centre
    /// is its main collider's; it and what it carries (bodies below it) may be in the way.
    void Look(std::map<int, StageSight>& stages) {
        DrivingCamera* cam = DrivingCamera::instance.Get();
        VehicleController* vehicle = DashboardInputHub::CurrentVehicle();
        if (!cam || !cam->IsActiveAndEnabled() || cam->CurrentView() != CameraView::Chase || !vehicle) return;
        if (Time::timeScale() == 0) return;  // a panel covers the level
        SceneObject& v = vehicle->Object();
        ASSERT_EQ(cam->playerCar.Get(), &v.Xform()) << "the camera follows another vehicle than the one driven";
        const BoxCollider* hull = v.GetComponent<BoxCollider>();
        ASSERT_NE(hull, nullptr);
        const Vec3 centre = v.Xform().TransformPoint(hull->center);
        std::vector<const RigidBody*> load;
        for (RigidBody* b : v.GetComponentsInChildren<RigidBody>()) load.push_back(b);
        RayFilter seeThrough;
        seeThrough.ignoreBodies = load;

        // The counter runs down to 0 (unloading: up to the car count); there the level is won.
        if (Stage() == (GetParam().countsUp ? GetParam().stages : 0)) return;
        StageSight& s = stages[Stage()];
        ++s.looks;
        const Vec3 at = cam->Xform().Position();
        std::ostringstream where;
        where << "at t " << Time::time() << " s, camera " << at.x << " " << at.y << " " << at.z << ", "
              << v.Name() << " centre " << centre.x << " " << centre.y << " " << centre.z << ": ";
        RaycastHit hit;
        if (Physics::Raycast(*engine.ActiveScene(), at, centre - at, math::Distance(at, centre), hit, seeThrough)) {
            ++s.blocked;
            if (s.first.empty()) s.first = where.str() + "blocked by " + hit.collider->Object().Path();
        }
        Collider* inside = nullptr;
        if (Physics::CheckSphere(*engine.ActiveScene(), at, 0.1f, {}, &inside)) {
            ++s.buried;
            if (s.first.empty()) s.first = where.str() + "inside " + (inside ? inside->Object().Path() : "?");
        }
    }

};

TEST_P(CameraSightTest, TheVehicleStaysInSightAtEveryStage) {
    const SightCase& c = GetParam();
    StartLevel(c.mode, c.level);
    Do({{"cmd", "autopilot"}, {"on", true}, {"goOn", false}});
    std::map<int, StageSight> stages;
    const float dt = harness->FrameTime();
    for (int frame = 0; frame < 60 * 240 && !HasFatalFailure(); ++frame) {
        harness->Frame(dt);
        if (harness->GetAutopilot().LastOutcome() != sim::Autopilot::Outcome::None) break;
        if (frame % 4 == 0) Look(stages);
    }
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(harness->GetAutopilot().LastOutcome(), sim::Autopilot::Outcome::Won);
    EXPECT_EQ(static_cast<int>(stages.size()), c.stages) << "stages the chase view was seen in";
    for (const auto& [stage, s] : stages) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        EXPECT_GT(s.looks, 10);
        EXPECT_EQ(s.blocked, 0) << s.first;
        EXPECT_EQ(s.buried, 0) << s.first;
    }
}

// Both decks loaded and emptied car by car, the loaded truck through the city, the truck into the
// ship's garage, and the ship itself.
const SightCase kCases[] = {
    {0, 16, "loading", 6, false}, {0, 18, "unloading", 6, true}, {0, 17, "driving", 1, false},
    {1, 2, "harbour", 1, false},  {1, 4, "ship", 1, false},
};

INSTANTIATE_TEST_SUITE_P(Levels, CameraSightTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level) + "_" +
           info.param.kind;
});

}  // namespace
}  // namespace ah::test

// The driving camera keeps the player's vehicle in sight through whole levels of the shipped
// "GamePlay" scene, played by the autopilot with the player's own inputs (closed-loop steering and
// pedals, real taps): at every stage of a loading, an unloading, a driving, a harbour and the ship
// level, nothing solid stands between the camera and the vehicle's centre, and the camera is never
// inside a collider; the destination arrow hovers over it and points where it has to go. Real
// physics, no display.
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
    int truck = 0;  // the equipped truck: whose transporter is loaded
};

void PrintTo(const SightCase& c, std::ostream* os) {
    *os << "mode " << c.mode << " level " << c.level << " (" << c.kind << ", truck " << c.truck << ")";
}

// What the camera showed in one stage.
struct StageSight {
    int looks = 0;      // samples taken
    int blocked = 0;    // something solid between camera and vehicle
    int buried = 0;     // the camera inside a collider
    int astray = 0;     // the arrow not over the vehicle, or not pointing at the target
    std::string first;  // the first fault, described
    std::string arrow;  // the first arrow fault, described
    float since = -1;   // game time the stage was first seen at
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

    /// The park point of the current stage: the one active and not yet used.
    SceneObject* OpenParkPoint() {
        SceneObject* found = nullptr;
        engine.ActiveScene()->ForEachInHierarchy([&](SceneObject& o) {
            Component* p = o.GetComponentByType("PointActivityController");
            if (!found && p && o.ActiveInHierarchy() && !GetFieldValue(*p, "IsEnter").get<bool>()) found = &o;
        });
        return found;
    }

    /// The destination arrow hovers over the vehicle and points, seen from above, where the player
    /// has to go: on loading levels the transporter's target point (the ramp's foot, then the deck
    /// slot), else the open park point. It never points away from the park point the stage opened.
    void LookAtTheArrow(StageSight& s, const SceneObject& v, float top) {
        SceneObject* arrow = Find("/PointerArrow");
        ASSERT_NE(arrow, nullptr);
        SceneObject* park = OpenParkPoint();
        if (!park) return;  // between two stages
        Vec3 target = park->Xform().Position();
        const Vec3 slot = target;
        if (std::string(GetParam().kind) == "loading")
            target = Find("/Vehicles/DummyTruck" + std::to_string(GetParam().truck) + "/LoadTarget")
                         ->Xform()
                         .Position();
        const Vec3 at = arrow->Xform().Position(), over = v.Xform().Position();
        const Vec3 to = Vec3(target.x - at.x, 0, target.z - at.z),
                   toSlot = Vec3(slot.x - at.x, 0, slot.z - at.z);
        Vec3 pointing = arrow->Xform().Forward();
        pointing.y = 0;
        std::ostringstream fault;
        if (glm::length(Vec2(at.x - over.x, at.z - over.z)) > 0.5f || at.y < top)
            fault << "the arrow at " << at.x << " " << at.y << " " << at.z << " is not over " << v.Name();
        else if (glm::length(to) > 5 &&
                 glm::dot(glm::normalize(pointing), glm::normalize(to)) < std::cos(glm::radians(5.f)))
            fault << "the arrow points along " << pointing.x << " " << pointing.z
                  << ", the target lies along " << to.x << " " << to.z;
        else if (glm::length(toSlot) > 3 && glm::dot(pointing, toSlot) < 0)
            fault << "the arrow points along " << pointing.x << " " << pointing.z
                  << ", away from the park point along " << toSlot.x << " " << toSlot.z;
        if (fault.str().empty()) return;
        ++s.astray;
        if (s.arrow.empty()) s.arrow = "at t " + std::to_string(Time::time()) + " s, " + fault.str();
    }

    /// One look through the driving camera at the vehicle the controls drive. The vehicle's centre
    /// is its main collider's; it and what it carries (bodies below it) may be in the way.
    void Look(std::map<int, StageSight>& stages) {
        DrivingCamera* cam = DrivingCamera::instance.Get();
        VehicleController* vehicle = DashboardInputHub::CurrentVehicle();
        if (!cam || !cam->IsActiveAndEnabled() || cam->CurrentView() != CameraView::Chase || !vehicle) return;
        if (Time::timeScale() == 0) return;  // a panel covers the level
        SceneObject& v = vehicle->Object();
        ASSERT_EQ(cam->playerCar.Get(), &v.Xform())
            << "the camera follows another vehicle than the one driven";
        const BoxCollider* hull = v.GetComponent<BoxCollider>();
        ASSERT_NE(hull, nullptr);
        const Vec3 centre = v.Xform().TransformPoint(hull->Center());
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
        if (Physics::Raycast(*engine.ActiveScene(), at, centre - at, math::Distance(at, centre), hit,
                             seeThrough)) {
            ++s.blocked;
            if (s.first.empty()) s.first = where.str() + "blocked by " + hit.collider->Object().Path();
        }
        Collider* inside = nullptr;
        if (Physics::CheckSphere(*engine.ActiveScene(), at, 0.1f, {}, &inside)) {
            ++s.buried;
            if (s.first.empty()) s.first = where.str() + "inside " + (inside ? inside->Object().Path() : "?");
        }
        // The arrow is turned before it moves over a new vehicle: one frame late at a stage's start.
        if (s.since < 0) s.since = Time::time();
        if (Time::time() - s.since > 0.1f)
            LookAtTheArrow(s, v, v.Xform().TransformPoint(hull->Center() + Vec3(0, hull->Size().y / 2, 0)).y);
    }
};

TEST_P(CameraSightTest, TheVehicleStaysInSightAndTheArrowShowsTheWayAtEveryStage) {
    const SightCase& c = GetParam();
    Do({{"cmd", "pref"}, {"key", "Equiped"}, {"value", c.truck}});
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
        EXPECT_EQ(s.astray, 0) << s.arrow;
    }
}

// Both decks loaded and emptied car by car, the loaded truck through the city, the truck into the
// ship's garage, and the ship itself; a harbour loading level onto another truck's transporter.
const SightCase kCases[] = {
    {0, 16, "loading", 6, false}, {0, 18, "unloading", 6, true}, {0, 17, "driving", 1, false},
    {1, 2, "harbour", 1, false},  {1, 4, "ship", 1, false},      {1, 1, "loading", 1, false, 3},
};

INSTANTIATE_TEST_SUITE_P(Levels, CameraSightTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level) + "_" +
           info.param.kind + (info.param.truck ? "_truck" + std::to_string(info.param.truck) : "");
});

}  // namespace
}  // namespace ah::test

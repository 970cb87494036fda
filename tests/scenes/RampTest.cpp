// The dummy transporter's ramps in the shipped "GamePlay" scene, driven by the player's inputs:
// a car lined up with the ramp, or up to 1 m beside its centre line and then held straight, climbs
// onto the deck from walking pace at half throttle and parks there.
#include "DrivingRig.h"
#include "platform/physics/BoxCollider.h"

namespace ah::test {
namespace {

struct RampCase {
    const char* name;
    int level;       // mode 0 loading level; its first car goes up this ramp
    float offset;    // m right of the ramp's centre line (negative: left)
    float throttle;  // held on the ramp
};

class RampTest : public DrivingRig, public ::testing::WithParamInterface<RampCase> {
  protected:
    /// The active ramp surface of the equipped dummy transporter.
    SceneObject* ActiveRampSurface() {
        for (const char* plane : {"UpperRamp", "LowerRamp"}) {
            std::string path = std::string("/Vehicles/DummyTruck0/Planes/") + plane + "/Ramp";
            if (Active(path)) return Find(path);
        }
        return nullptr;
    }
};

TEST_P(RampTest, CarClimbsOntoTheDeckAndParks) {
    const RampCase& c = GetParam();
    StartLevel(0, c.level);
    VehicleController& car = Player();
    SceneObject* surface = ActiveRampSurface();
    ASSERT_NE(surface, nullptr);
    const Transform& truck = Find("/Vehicles/DummyTruck0")->Xform();
    const Vec3 lane = glm::normalize(Flat(truck.Forward()));
    const Vec3 right(lane.z, 0, -lane.x);
    const float half = surface->GetComponent<BoxCollider>()->Size().z / 2;
    const Vec3 foot = Flat(surface->Xform().Position() - surface->Xform().Forward() * half);
    const Vec3 top = Flat(surface->Xform().Position() + surface->Xform().Forward() * half);
    const Vec3 line = foot + right * c.offset;
    auto along = [&](Vec3 p) { return glm::dot(Flat(p) - foot, lane); };
    const float rampLength = along(top);

    // Walk the car up to the foot on the offset line, stop it with its front wheels on the slope,
    // then pull away at the test throttle holding it straight.
    enum { Approach, HillStop, Climb, Park } phase = Approach;
    float offsetAtFoot = 0, slowOnRamp = 0;
    for (int i = 0; i < 60 / kFrame && !(phase == Park && Kmh(car) < 0.3f); ++i) {
        const Vec3 p = car.Xform().Position();
        if (phase == Approach && along(p) > -6) offsetAtFoot = glm::dot(Flat(p) - foot, right);
        if (phase == Approach && along(p) > -0.8f) phase = HillStop;
        if (phase == HillStop && Kmh(car) < 0.3f) phase = Climb;
        if (phase == Climb && along(p) > rampLength + 1.8f) phase = Park;
        switch (phase) {
            case Approach: {
                auto [t, b] = PedalsFor(car, 8, 0.6f);
                Feed(t, b, SteerToLine(car, line, lane));
                break;
            }
            case HillStop:
                Feed(0, 0.6f, SteerToHeading(car, lane));
                break;
            case Climb: {
                Feed(c.throttle, 0, SteerToHeading(car, lane));
                slowOnRamp = along(p) > 0 && Kmh(car) < 0.3f ? slowOnRamp + kFrame : 0;
                ASSERT_LT(slowOnRamp, 3) << "stalled on the ramp at " << along(p) << " m";
                break;
            }
            case Park:
                Feed(0, 0.5f, 0);
                break;
        }
        Frames(1);
    }
    const bool stopped = phase == Park;
    ASSERT_TRUE(stopped) << "never got onto the deck; reached " << along(car.Xform().Position()) << " m of "
                         << rampLength;
    EXPECT_NEAR(offsetAtFoot, c.offset, 0.35f) << "the approach did not come in on the offset line";
    Feed(0, 0, 0);
    // Standing on the deck, level; the park point there fills and hands over the next car.
    EXPECT_GT(car.Xform().Up().y, 0.98f);
    const Vec3 rest = truck.InverseTransformPoint(car.Xform().Position());
    EXPECT_NEAR(rest.x, c.offset, 0.5f) << "went straight on between the deck's rails";
    Ref<SceneObject> watched(&car.Object());
    for (int i = 0; i < 8 / kFrame && watched->ActiveSelf(); ++i) Frames(1);
    EXPECT_FALSE(watched->ActiveSelf()) << "the deck's park point never took the car";
}

INSTANTIATE_TEST_SUITE_P(
    Ramps, RampTest,
    ::testing::Values(RampCase{"LowerCentre", 1, 0, 0.5f}, RampCase{"LowerLeft", 1, -1, 0.5f},
                      RampCase{"LowerRight", 1, 1, 0.5f}, RampCase{"UpperCentre", 10, 0, 0.5f},
                      RampCase{"UpperLeft", 10, -1, 0.5f}, RampCase{"UpperRight", 10, 1, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ah::test

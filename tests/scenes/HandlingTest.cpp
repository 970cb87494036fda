// Handling figures of the shipped vehicles, measured in the "GamePlay" scene by driving them with
// the player's inputs on a measuring strip (the long street on the south side of the city, and
// the open sea for the ship): acceleration, top speed, braking distance, turning circle, body roll
// and roll-over. Each figure has a range around real vehicles of the kind, arcade-leaning where
// that plays better; the trucks are driven as the levels show them, carrying a full load.
#include <algorithm>
#include <functional>
#include <vector>

#include "DrivingRig.h"
#include "platform/engine/SceneLoader.h"

namespace ah::test {
namespace {

// The street along z = -240: flat, straight and free of traffic from x = -390 to the quay.
const Vec3 kStripStart(-385, 0.4f, -240);
const Vec3 kStripDir(1, 0, 0);
constexpr float kStripYaw = 90;
constexpr float kFirmBrake = 0.9f;  // short of the full brake, which the level adds a hard stop to

class HandlingTest : public DrivingRig {
  public:  // the figure table below calls the measurements
    void ToStrip(VehicleController& v) { PlaceAt(v, kStripStart, kStripYaw); }

    /// Full throttle along the strip: seconds until `kmh` (-1: not within `limit`).
    float TimeTo(VehicleController& v, float kmh, float limit = 60) {
        for (int i = 0; i < limit / kFrame; ++i) {
            if (Kmh(v) >= kmh) return i * kFrame;
            Feed(1, 0, SteerToLine(v, kStripStart, kStripDir));
            Frames(1);
        }
        return -1;
    }
    /// Full throttle until the speed stops rising; the speed reached, km/h.
    float TopSpeed(VehicleController& v, float limit = 90) {
        float best = 0;
        int since = 0;
        for (int i = 0; i < limit / kFrame && since < 4 / kFrame; ++i) {
            Feed(1, 0, SteerToLine(v, kStripStart, kStripDir));
            Frames(1);
            if (Kmh(v) > best + 0.2f)
                best = Kmh(v), since = 0;
            else
                ++since;
        }
        return best;
    }
    /// From 60 km/h with the brake held at `brake`: metres to a stop.
    float StopFrom60(VehicleController& v, float brake) {
        if (TimeTo(v, 60) < 0) return -1;
        const Vec3 from = v.Xform().Position();
        for (int i = 0; i < 20 / kFrame && v.ForwardSpeed() > 0.05f; ++i) {
            Feed(0, brake, SteerToLine(v, kStripStart, kStripDir));
            Frames(1);
        }
        Feed(0, 0, 0);
        return glm::length(Flat(v.Xform().Position() - from));
    }
    /// Full lock to the right at walking pace: the kerb-to-kerb diameter traced by the outer front
    /// wheel over one full turn, m.
    float TurningCircle(VehicleController& v) {
        SceneObject* wheel = Find(v.Object().Path() + "/WheelFL");
        if (!wheel) return -1;
        auto crawl = [&] {
            auto [t, b] = PedalsFor(v, 8);
            Feed(t, b, 1);
            Frames(1);
        };
        for (int i = 0; i < 3 / kFrame; ++i) crawl();
        std::vector<Vec3> trace;
        float turned = 0;
        Vec3 last = Flat(v.Xform().Forward());
        for (int i = 0; i < 60 / kFrame && turned < 2 * math::kPi; ++i) {
            crawl();
            Vec3 f = Flat(v.Xform().Forward());
            turned += std::fabs(std::atan2(last.x * f.z - last.z * f.x, glm::dot(last, f)));
            last = f;
            trace.push_back(Flat(wheel->Xform().Position()));
        }
        float widest = 0;
        for (size_t i = 0; i < trace.size(); ++i)
            for (size_t j = i + 1; j < trace.size(); j += 2)
                widest = std::max(widest, glm::length(trace[i] - trace[j]));
        return widest;
    }
    struct Turn {
        float lean = 0;       // degrees, most the body leaned (physical roll plus the visible body's lean)
        bool upright = true;  // stayed on its wheels
    };
    /// At `kmh`, snap to full lock and hold the speed for `seconds`.
    Turn FullLockAt(VehicleController& v, float kmh, float seconds = 6) {
        Turn turn;
        if (TimeTo(v, kmh) < 0) return {0, false};
        for (int i = 0; i < seconds / kFrame; ++i) {
            auto [t, b] = PedalsFor(v, kmh);
            Feed(t, b, 1);
            Frames(1);
            const Transform& x = v.Xform();
            float roll = std::asin(std::clamp(x.Right().y, -1.f, 1.f)) * math::kRad2Deg;
            turn.lean = std::max(turn.lean, std::fabs(roll + v.leanRoll));
            if (x.Up().y < 0.5f) turn.upright = false;
        }
        Feed(0, 0, 0);
        return turn;
    }

    /// Start the driving level with truck `t` and hand back the truck (loaded, as the level shows it).
    VehicleController& Truck(int t) {
        StartLevel(0, 2, t);
        return Player();
    }
};

struct Figure {
    const char* what;
    float lo, hi;  // the range the measurement must fall in
    std::function<float(HandlingTest&, VehicleController&)> measure;
};

// A compact car: real ones take 9-12 s to 100 km/h, stop from 60 in about 14 m, turn in 10-11 m.
TEST_F(HandlingTest, CarFiguresMatchARealCompact) {
    StartLevel(0, 1);
    VehicleController& car = Player();
    const Figure figures[] = {
        {"0-100 km/h, s", 8, 12, [](HandlingTest& h, VehicleController& v) { return h.TimeTo(v, 100); }},
        {"60-0 km/h at a firm brake, m", 12, 16,
         [](HandlingTest& h, VehicleController& v) { return h.StopFrom60(v, kFirmBrake); }},
        {"turning circle, m", 10, 12,
         [](HandlingTest& h, VehicleController& v) { return h.TurningCircle(v); }},
        {"lean at 40 km/h on full lock, degrees", 2, 8,
         [](HandlingTest& h, VehicleController& v) {
             Turn t = h.FullLockAt(v, 40);
             EXPECT_TRUE(t.upright) << "rolled over at 40 km/h on full lock";
             return t.lean;
         }},
        {"top speed, km/h", 110, 130, [](HandlingTest& h, VehicleController& v) { return h.TopSpeed(v); }},
    };
    for (const Figure& f : figures) {
        ToStrip(car);
        float got = f.measure(*this, car);
        EXPECT_GE(got, f.lo) << f.what;
        EXPECT_LE(got, f.hi) << f.what;
    }
    // Nothing rolls it, not even full lock flat out.
    ToStrip(car);
    EXPECT_TRUE(FullLockAt(car, 100).upright);
}

// Every truck, loaded: real car transporters reach 60 in 12-20 s, are governed at 80-90 km/h,
// stop from 60 in 25-35 m and turn in 20-25 m (the legal limit is 25).
class TruckFigures : public HandlingTest, public ::testing::WithParamInterface<int> {};

TEST_P(TruckFigures, MatchALoadedTransporter) {
    VehicleController& truck = Truck(GetParam());
    EXPECT_GT(truck.Body()->mass, 17000) << "the six cars it carries count";
    const Figure figures[] = {
        {"0-60 km/h, s", 10, 16, [](HandlingTest& h, VehicleController& v) { return h.TimeTo(v, 60); }},
        {"top speed, km/h", 79, 91, [](HandlingTest& h, VehicleController& v) { return h.TopSpeed(v); }},
        {"60-0 km/h at a firm brake, m", 15, 35,
         [](HandlingTest& h, VehicleController& v) { return h.StopFrom60(v, kFirmBrake); }},
        {"turning circle, m", 15, 25,
         [](HandlingTest& h, VehicleController& v) { return h.TurningCircle(v); }},
        {"lean at 40 km/h on full lock, degrees", 2, 10,
         [](HandlingTest& h, VehicleController& v) {
             Turn t = h.FullLockAt(v, 40);
             EXPECT_TRUE(t.upright) << "tipped over at 40 km/h";
             return t.lean;
         }},
    };
    for (const Figure& f : figures) {
        ToStrip(truck);
        float got = f.measure(*this, truck);
        EXPECT_GE(got, f.lo) << f.what;
        EXPECT_LE(got, f.hi) << f.what;
    }
    // Full lock at 60 holds; full lock close to its top speed is reckless and tips it over.
    ToStrip(truck);
    EXPECT_TRUE(FullLockAt(truck, 60).upright) << "tipped over at 60 km/h";
    ToStrip(truck);
    EXPECT_FALSE(FullLockAt(truck, truck.maxSpeed - 3).upright) << "full lock near top speed should tip it";
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckFigures, ::testing::Range(0, 5),
                         [](const auto& info) { return "Truck" + std::to_string(info.param); });

// The load is part of the truck: emptied of its cars it pulls away and stops noticeably quicker.
TEST_F(HandlingTest, TruckWeighsWhatItCarries) {
    VehicleController& truck = Truck(0);
    const float loadedMass = truck.Body()->mass;
    ToStrip(truck);
    const float loadedPull = TimeTo(truck, 60);
    ToStrip(truck);
    const float loadedStop = StopFrom60(truck, kFirmBrake);
    Find(truck.Object().Path() + "/CarriedCars")->SetActive(false);
    ToStrip(truck);
    EXPECT_LT(truck.Body()->mass, loadedMass - 6000);
    EXPECT_LT(TimeTo(truck, 60), loadedPull * 0.8f);
    ToStrip(truck);
    EXPECT_LT(StopFrom60(truck, kFirmBrake), loadedStop * 0.8f);
}

// The garage's stat bars tell the trucks apart, and the trucks on the road keep that order: a
// longer speed bar goes faster, a longer brakes bar stops shorter, a longer fuel bar pulls harder.
TEST_F(HandlingTest, TrucksRankAsTheirGarageStatsSay) {
    SceneLoadResult menu = LoadSceneFile(AH_SOURCE_DIR "/assets", "MainMenu");
    ASSERT_NE(menu.scene, nullptr);
    Component* garage = nullptr;
    menu.scene->ForEachInHierarchy([&](SceneObject& o) {
        if (!garage) garage = o.GetComponentByType("TruckSelectionController");
    });
    ASSERT_NE(garage, nullptr);
    const Json speedBar = GetFieldValue(*garage, "Speed"), brakesBar = GetFieldValue(*garage, "Brakes"),
               fuelBar = GetFieldValue(*garage, "Fuel");
    ASSERT_EQ(speedBar.size(), 5u);
    std::vector<float> top, stop, pull;
    for (int t = 0; t < 5; ++t) {
        VehicleController& truck = Truck(t);
        ToStrip(truck);
        pull.push_back(TimeTo(truck, 60));
        top.push_back(TopSpeed(truck));
        ToStrip(truck);
        stop.push_back(StopFrom60(truck, kFirmBrake));
    }
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) {
            SCOPED_TRACE("truck " + std::to_string(a) + " against truck " + std::to_string(b));
            if (speedBar[a].get<int>() > speedBar[b].get<int>()) {
                EXPECT_GT(top[a], top[b] + 1);
            }
            if (brakesBar[a].get<int>() > brakesBar[b].get<int>()) {
                EXPECT_LT(stop[a], stop[b] - 0.5f);
            }
            if (fuelBar[a].get<int>() > fuelBar[b].get<int>()) {
                EXPECT_LT(pull[a], pull[b] - 0.2f);
            }
        }
}

// The ship: at least 25 km/h flat out, and at speed the rudder turns it at least 3 degrees a second
// (a coaster of its size makes 25-30 km/h and turns 2-5 degrees a second).
TEST_F(HandlingTest, ShipMakesWayAndAnswersItsRudder) {
    StartLevel(1, 4);
    VehicleController& ship = Player();
    const Vec3 start = ship.Xform().Position();
    const Vec3 east(1, 0, 0);
    float top = 0;
    for (int i = 0; i < 70 / kFrame; ++i) {
        Feed(1, 0, SteerToLine(ship, start, east));
        Frames(1);
        top = std::max(top, Kmh(ship));
    }
    EXPECT_GE(top, 25);
    EXPECT_LE(top, 40);
    // Steady turn: the heading's rate over five seconds after the rudder is hard over.
    for (int i = 0; i < 3 / kFrame; ++i) {
        Feed(1, 0, 1);
        Frames(1);
    }
    Vec3 f0 = Flat(ship.Xform().Forward());
    for (int i = 0; i < 5 / kFrame; ++i) {
        Feed(1, 0, 1);
        Frames(1);
    }
    Vec3 f1 = Flat(ship.Xform().Forward());
    float rate = std::atan2(f0.z * f1.x - f0.x * f1.z, glm::dot(f0, f1)) * math::kRad2Deg / 5;
    EXPECT_GE(rate, 3) << "degrees a second to starboard";
    EXPECT_LE(rate, 8);
    EXPECT_GT(Kmh(ship), 15) << "keeps way on in the turn";
}

// The ship level, sailed carefully (four-fifths throttle, slowing to a crawl well before the other
// city's quay): won with at least 40 % of the countdown still on the clock.
TEST_F(HandlingTest, ShipLevelWonCarefullyWithTimeToSpare) {
    StartLevel(1, 4, 0, true);
    VehicleController& ship = Player();
    const Vec3 goal = Find("/ParkPoints/Ship")->Xform().Position();
    const Vec3 start = ship.Xform().Position();
    const Vec3 course = glm::normalize(Flat(goal - start));
    Component* timer = Find("/Canvas")->GetComponentByType("TimerController");
    ASSERT_NE(timer, nullptr);
    const float countdown = GetFieldValue(*timer, "time").get<float>();
    for (int i = 0; i < 600 / kFrame && !Active("/Canvas/GameCompletePanel"); ++i) {
        const float left = glm::dot(Flat(goal - ship.Xform().Position()), course);
        if (left > 250) {
            Feed(0.8f, 0, SteerToLine(ship, start, course));
        } else {
            auto [t, b] = PedalsFor(ship, 10, 0.8f);
            Feed(t, b, SteerToLine(ship, start, course));
        }
        Frames(1);
        ASSERT_FALSE(Active("/Canvas/TimeUpPanel")) << "the countdown ran out";
    }
    ASSERT_TRUE(Active("/Canvas/GameCompletePanel"));
    const float left = GetFieldValue(*timer, "time").get<float>();
    EXPECT_GE(left, 0.4f * countdown) << left << " s of " << countdown << " left";
}

// On foot the driver jogs (4-6 m/s) at full stick, and stands still without it.
TEST_F(HandlingTest, DriverJogsAtFullStick) {
    StartLevel(0, 2);
    SceneObject* driver = Find("/Driver");
    ASSERT_TRUE(driver && driver->ActiveInHierarchy());
    // Ahead and back: a sideways push also turns the orbit camera, which the driver then follows.
    const Vec2 sticks[] = {{0, 1}, {0, -1}};
    for (Vec2 stick : sticks) {
        SCOPED_TRACE("stick " + std::to_string(stick.x) + ", " + std::to_string(stick.y));
        Do({{"cmd", "input"}, {"joystick", {stick.x, stick.y}}});
        Frames(30);
        const Vec3 from = driver->Xform().Position();
        Frames(60);
        const float speed = glm::length(Flat(driver->Xform().Position() - from));
        EXPECT_GE(speed, 4);
        EXPECT_LE(speed, 6);
    }
    Do({{"cmd", "input"}, {"joystick", nullptr}});
    Frames(10);
    const Vec3 rest = driver->Xform().Position();
    Frames(60);
    EXPECT_LT(glm::length(Flat(driver->Xform().Position() - rest)), 0.1f);
}

}  // namespace
}  // namespace ah::test

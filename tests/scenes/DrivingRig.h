// Drives vehicles of the shipped "GamePlay" scene the way a player does: through the harness's
// input feed, one frame at a time, with closed-loop steering and pedals (steer toward a line or a
// point, throttle by speed), so the tests keep passing when the handling is retuned.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "HarnessRig.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/VehicleController.h"

namespace ah::test {

class DrivingRig : public HarnessRig {
  protected:
    static constexpr float kFrame = 1.f / 60;

    void TearDown() override {
        Feed(0, 0, 0);
        HarnessRig::TearDown();
    }

    /// Start a level with truck `truck` equipped; confirm the objective and choose the buttons.
    /// Unless `clock`, the countdown is stopped: a measurement takes longer than the level allows.
    void StartLevel(int mode, int level, int truck = 0, bool clock = false) {
        Do({{"cmd", "pref"}, {"key", "Equiped"}, {"value", truck}});
        HarnessRig::StartLevel(mode, level);
        const std::string ok = "/Canvas/ObjPanel/Box/OKButton";
        for (int i = 0; i < 240 && !Active(ok); ++i) Frames(1);
        ASSERT_TRUE(Active(ok)) << "the objective never offered OK";
        Do({{"cmd", "click"}, {"path", ok}});
        Do({{"cmd", "click"}, {"path", "/Canvas/HowToPlayPanel/Buttons"}});
        ASSERT_EQ(Time::timeScale(), 1.f);
        if (!clock)
            Do({{"cmd", "set"},
                {"path", "/Canvas"},
                {"component", "TimerController"},
                {"field", "isTime"},
                {"value", false}});
    }

    /// On a driving level: walk the driver to the truck's boarding zone with the stick and wait
    /// until the fade has handed the truck over (no control drives it before).
    void BoardTruck(int truck = 0) {
        const std::string zone = "/Vehicles/Truck" + std::to_string(truck) + "/BoardingZone";
        for (int i = 0; i < 600 && Active("/Driver"); ++i) {
            SceneObject* driver = Find("/Driver");
            Vec3 local = driver->Xform().InverseTransformPoint(Find(zone)->Xform().Position());
            Vec2 stick(local.x, local.z);
            float len = glm::length(stick);
            stick = len > 1e-3f ? stick / len * std::min(1.f, 0.15f + len / 20) : Vec2(0);
            Do({{"cmd", "input"}, {"joystick", {stick.x, stick.y}}});
            Frames(3);
        }
        Do({{"cmd", "input"}, {"joystick", nullptr}});
        for (int i = 0; i < 300 && !Active("/DrivingCam"); ++i) Frames(1);
        ASSERT_TRUE(Active("/DrivingCam")) << "the driver never boarded the truck";
    }

    /// The vehicle the on-screen controls drive now.
    VehicleController& Player() {
        VehicleController* v = DashboardInputHub::CurrentVehicle();
        if (!v) throw std::runtime_error("no vehicle is driven");
        return *v;
    }

    void Feed(float throttle, float brake, float steer) {
        if (!harness) return;
        harness->Execute(
            {{"cmd", "input"}, {"vehicle", {{"throttle", throttle}, {"brake", brake}, {"steer", steer}}}});
    }

    /// Set a vehicle down at rest on a measuring strip (a handling measurement, not a route).
    void PlaceAt(VehicleController& v, Vec3 position, float yaw) {
        Do({{"cmd", "teleport"},
            {"path", v.Object().Path()},
            {"position", {position.x, position.y, position.z}},
            {"rotation", {0, yaw, 0}}});
        v.Body()->SetVelocity(Vec3(0));
        v.Body()->SetAngularVelocity(Vec3(0));
        Feed(0, 0, 0);
        Frames(90);
    }

    static float Kmh(const VehicleController& v) { return v.ForwardSpeed() * 3.6f; }
    static Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

    /// Steering that brings the vehicle onto the line through `from` along `dir` (horizontal unit):
    /// it aims at a point on the line a little ahead, farther the faster it goes.
    static float SteerToLine(const VehicleController& v, Vec3 from, Vec3 dir) {
        const Vec3 p = Flat(v.Xform().Position());
        const float ahead = std::max(5.f, std::fabs(v.ForwardSpeed()) * 1.2f);
        const Vec3 target = Flat(from) + dir * (glm::dot(p - Flat(from), dir) + ahead);
        return SteerToHeading(v, glm::normalize(target - p));
    }
    /// Steering that only keeps the vehicle pointing along `dir` (a player holding it straight).
    static float SteerToHeading(const VehicleController& v, Vec3 dir) {
        const Vec3 right(dir.z, 0, -dir.x);  // right of `dir`, Y up
        const Vec3 f = glm::normalize(Flat(v.Xform().Forward()) + Vec3(1e-6f, 0, 0));
        const float heading = std::atan2(glm::dot(f, right), glm::dot(f, dir));  // > 0: pointing right
        const float sign = v.ForwardSpeed() < -0.3f ? -1.f : 1.f;
        return std::clamp(-2.5f * heading * sign, -1.f, 1.f);
    }
    /// Steering toward a point ahead.
    static float SteerToPoint(const VehicleController& v, Vec3 target) {
        const Transform& t = v.Xform();
        Vec3 to = Flat(target - t.Position());
        if (glm::length(to) < 0.5f) return 0;
        return SteerToLine(v, t.Position(), glm::normalize(to));
    }
    /// Pedals that hold `kmh` (throttle below it, brake when well above it).
    static std::pair<float, float> PedalsFor(const VehicleController& v, float kmh, float maxThrottle = 1) {
        float err = kmh - Kmh(v);
        if (err > 0) return {std::clamp(0.15f * err, 0.f, maxThrottle), 0.f};
        if (err < -4) return {0.f, std::clamp(-0.05f * err, 0.f, 0.8f)};
        return {0.f, 0.f};
    }
};

}  // namespace ah::test

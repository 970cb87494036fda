// Plays the shipped "GamePlay" scene as a player does: buttons are tapped through the harness,
// the driver walks by the on-screen stick and vehicles are driven by pedal and steering inputs
// alone. Steering is closed-loop (toward the next point, throttle by speed), so a route survives
// changes to the vehicles' handling. Real physics, no display.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "HarnessRig.h"
#include "platform/input/Input.h"

namespace ah::test {

class PlayRig : public HarnessRig {
  protected:
    void TearDown() override {
        Do({{"cmd", "input"},
            {"vehicle", {{"throttle", 0}, {"brake", 0}, {"steer", 0}}},
            {"joystick", nullptr}});
        Input::Reset();  // keys and pads the test held
        HarnessRig::TearDown();
    }

    Scene& S() { return *engine.ActiveScene(); }
    /// OK on the objective once it offers it, then the on-screen buttons as the controls.
    void ConfirmObjective() {
        const std::string ok = "/Canvas/ObjPanel/Box/OKButton";
        for (int i = 0; i < 240 && !Active(ok); ++i) Frames(1);
        ASSERT_TRUE(Click(ok)) << "the objective never offered OK";
        ASSERT_TRUE(Click("/Canvas/HowToPlayPanel/Buttons"));
    }
    /// The one active vehicle tagged "Player".
    SceneObject* Player() {
        Json paths = Do({{"cmd", "find"}, {"tag", "Player"}})["paths"];
        return paths.size() == 1 ? Find(paths[0].get<std::string>()) : nullptr;
    }
    float SpeedKmh(SceneObject& vehicle) {
        Component* vc = vehicle.GetComponentByType("VehicleController");
        return vc ? GetFieldValue(*vc, "speed").get<float>() : 0.f;
    }
    static float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

    /// Walk the on-foot driver toward `target` with the on-screen stick until `done` (or the
    /// driver is gone, or `seconds` pass). The stick is pushed toward the target in the driver's
    /// own frame, gently when close.
    bool WalkDriver(Vec3 target, const std::function<bool()>& done, float seconds = 30) {
        for (int step = 0; step < seconds * 60 / 3; ++step) {
            if (done()) break;
            SceneObject* driver = Find("/Driver");
            if (!driver || !driver->ActiveInHierarchy()) break;
            Vec3 local = driver->Xform().InverseTransformPoint(target);
            Vec2 stick(local.x, local.z);
            float len = glm::length(stick);
            stick = len > 1e-3f ? stick / len * std::min(1.f, 0.15f + len / 20) : Vec2(0);
            Do({{"cmd", "input"}, {"joystick", {stick.x, stick.y}}});
            Frames(3);
        }
        Do({{"cmd", "input"}, {"joystick", nullptr}});
        return done();
    }

    /// Drive the player's vehicle through `route` by inputs: steer toward the next point, keep
    /// about `cruise` km/h, pass a point within `reach` m. Stops at the end (brake) unless
    /// `done` says the goal is reached first. False when a point is not reached in time.
    bool Drive(const std::vector<Vec3>& route, float cruise, float reach, const std::function<bool()>& done,
               float seconds = 90) {
        size_t next = 0;
        const int kStep = 3;  // frames between two looks at the road
        for (int step = 0; step < seconds * 60 / kStep; ++step) {
            if (done()) break;
            SceneObject* car = Player();
            if (!car) return false;
            Vec3 at = car->Xform().Position();
            while (next < route.size() && FlatDistance(at, route[next]) < reach) ++next;
            float speed = SpeedKmh(*car);
            float throttle = 0, brake = 0, steer = 0;
            if (next < route.size()) {
                Vec3 local = car->Xform().InverseTransformPoint(route[next]);
                float angle = std::atan2(local.x, local.z);  // + = the point lies to the right
                steer = std::clamp(angle * 2.5f, -1.f, 1.f);
                // Slow for a sharp turn; in reverse gear (pointing away) crawl round.
                float want = std::fabs(angle) > 0.8f ? std::min(cruise, 8.f) : cruise;
                if (next + 1 == route.size()) want = std::min(want, 4 + FlatDistance(at, route[next]));
                throttle = speed < want ? std::clamp((want - speed) / 6, 0.25f, 1.f) : 0.f;
                brake = speed > want + 6 ? 0.6f : 0.f;
            } else {
                brake = 1;
            }
            Do({{"cmd", "input"}, {"vehicle", {{"throttle", throttle}, {"brake", brake}, {"steer", steer}}}});
            if (std::getenv("AH_TRACE") && step % 20 == 0)  // AH_TRACE=1: the route as driven
                std::printf("drive t=%.1f at %.1f %.2f %.1f speed %.1f next %zu steer %.2f thr %.2f\n",
                            step * kStep / 60.0, at.x, at.y, at.z, speed, next, steer, throttle);
            Frames(kStep);
        }
        Do({{"cmd", "input"}, {"vehicle", {{"throttle", 0}, {"brake", 1}, {"steer", 0}}}});
        return done();
    }
};

}  // namespace ah::test

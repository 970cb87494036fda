// A flat world and buildable test vehicles (a car, a truck, a boat) for the vehicle kit tests.
#pragma once

#include "../physics/PhysicsFixture.h"
#include "platform/vehicle/DashboardInputHub.h"
#include "platform/vehicle/KitSettings.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace ah::test {

// Builds vehicles from plain boxes and wheels on level ground and runs them in physics steps.
// Tests set the pedals on the returned controller, then advance time with Drive or TimeUntil,
// which both go through Steps. Hub, settings and global extensions are static, so they are cleared
// before each test.
class VehicleFixture : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        DashboardInputHub::Reset();
        KitSettings::Reset();
        VehicleController::ClearGlobalExtensions();
    }
    void TearDown() override {
        VehicleController::ClearGlobalExtensions();
        DashboardInputHub::Reset();
        PhysicsFixture::TearDown();
    }

    // The box is 1 m thick and centred at -0.5, which puts its top surface at y = 0.
    SceneObject& Ground() { return Box("Ground", Vec3(0, -0.5f, 0), Vec3(2000, 1, 2000)); }

    /// A 1200 kg rear-wheel-drive car, or (truck) an 8 t truck with tuning to match.
    VehicleController& Car(const std::string& name, Vec3 pos, bool truck = false) {
        SceneObject& car = S().CreateObject(name);
        car.SetTag("Player");
        car.Xform().SetPosition(pos);
        auto& rb = car.AddComponent<RigidBody>();
        rb.mass = truck ? 8000 : 1200;
        // Below the collider's centre (0.6 for the car, 1.2 for the truck), which makes the body
        // harder to tip over.
        rb.centerOfMass = Vec3(0, 0.45f, 0);
        auto& body = car.AddComponent<BoxCollider>();
        body.SetSize(truck ? Vec3(2.4f, 1.4f, 8) : Vec3(1.8f, 0.6f, 4.2f));
        body.SetCenter(Vec3(0, truck ? 1.2f : 0.6f, 0));
        float wx = truck ? 1.05f : 0.8f, wz = truck ? 2.9f : 1.35f, r = truck ? 0.5f : 0.35f;
        // The order is FL, FR, RL, RR: odd indices are on the right, and 2 and 3 are the driven
        // rear wheels.
        for (int i = 0; i < 4; ++i) {
            bool front = i < 2;
            SceneObject& w =
                S().CreateObject(std::string(front ? "F" : "R") + (i % 2 ? "R" : "L"), &car.Xform());
            // Mounted one radius up, so the tyres touch the ground when the vehicle's origin is at
            // y = 0.
            w.Xform().SetLocalPosition(Vec3(i % 2 ? wx : -wx, r, front ? wz : -wz));
            auto& wh = w.AddComponent<VehicleWheel>();
            wh.radius = r;
            wh.steer = front;
            wh.power = !front;
            wh.handbrake = !front;
        }
        auto& vc = car.AddComponent<VehicleController>();
        // The car keeps the controller's defaults; only the truck is tuned here.
        if (truck) {
            vc.maxEngineTorque = 1500;
            vc.gearRatios = Array<float>{5.0f, 3.2f, 2.1f, 1.45f, 1.0f, 0.8f};
            vc.reverseRatio = 5;
            vc.finalDriveRatio = 3.9f;
            vc.maxEngineRPM = 2800;
            vc.minEngineRPM = 600;
            vc.peakTorqueRPM = 1500;
            vc.gearShiftUpRPM = 2400;
            vc.gearShiftDownRPM = 1100;
            vc.maxSpeed = 110;
            vc.brakeTorque = 9000;
            vc.handbrakeTorque = 12000;
            vc.maxSteerAngle = 32;
            vc.suspensionStiffness = 40;
        }
        return vc;
    }

    /// Frames of one physics step each; `each` runs before every frame.
    template <class F>
    void Drive(float seconds, F&& each) {
        // Rounds to the nearest whole step, as a quotient such as 4.9999 would otherwise be cut to
        // 4.
        int n = static_cast<int>(seconds / Time::fixedDeltaTime + 0.5f);
        for (int i = 0; i < n; ++i) {
            each();
            Steps(1);
        }
    }
    void Drive(float seconds) {
        Drive(seconds, [] {});
    }
    /// Seconds until `done` holds (or -1 after `limit`).
    template <class F>
    float TimeUntil(float limit, F&& done) {
        for (float t = 0; t < limit; t += Time::fixedDeltaTime) {
            // Tested before stepping, so a condition that already holds returns 0 and moves
            // nothing; -1 stays distinct from that.
            if (done()) return t;
            Steps(1);
        }
        return -1;
    }
};

}  // namespace ah::test

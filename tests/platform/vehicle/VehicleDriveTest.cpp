#include "VehicleFixture.h"

namespace ah::test {

class VehicleDrive : public VehicleFixture {
  protected:
    // Full throttle from rest until `kmh`; seconds taken (-1: never within `limit`).
    float Accelerate(VehicleController& v, float kmh, float limit = 20) {
        v.throttleInput = 1;
        v.brakeInput = 0;
        float t = TimeUntil(limit, [&] { return v.ForwardSpeed() * 3.6f >= kmh; });
        v.throttleInput = 0;
        return t;
    }
};

// A car reaches 60 km/h in 5-8 s and stops from there in under 3 s, straight on; the truck is
// slower and still stops.
TEST_F(VehicleDrive, AccelerationAndBraking) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    VehicleController& truck = Car("Truck", Vec3(20, 0.1f, 0), true);
    car.externalController = truck.externalController = true;
    Drive(1);
    float carTime = Accelerate(car, 60);
    EXPECT_GE(carTime, 5);
    EXPECT_LE(carTime, 8);
    EXPECT_NEAR(car.Xform().Position().x, 0, 1.5f);  // straight on
    EXPECT_GT(car.currentGear, -1);
    car.brakeInput = 1;
    float stop = TimeUntil(5, [&] { return car.ForwardSpeed() < 0.3f; });
    EXPECT_GT(stop, 0);
    EXPECT_LT(stop, 3);
    EXPECT_EQ(car.direction, 1);  // a stop under braking is not yet reverse

    float truckTime = Accelerate(truck, 60, 40);
    EXPECT_GT(truckTime, carTime);
    EXPECT_LT(truckTime, 30);
    EXPECT_GT(truck.currentGear, 0);  // the gearbox went up
    truck.brakeInput = 1;
    float truckStop = TimeUntil(8, [&] { return truck.ForwardSpeed() < 0.3f; });
    EXPECT_GT(truckStop, 0);
    EXPECT_LT(truckStop, 5);
}

// The brake pedal held at a standstill engages reverse and backs up (capped); the accelerator
// then brakes and, at a standstill, drives forward again.
TEST_F(VehicleDrive, Reverse) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    Drive(0.5f);
    car.brakeInput = 1;
    Drive(6);
    EXPECT_EQ(car.direction, -1);
    EXPECT_LT(car.Xform().Position().z, -5);
    EXPECT_NEAR(-car.ForwardSpeed() * 3.6f, car.maxReverseSpeed, 3);
    EXPECT_EQ(car.BrakeInputForDirection(), 0);
    car.brakeInput = 0;
    car.throttleInput = 1;
    EXPECT_EQ(car.BrakeInputForDirection(), 1);
    float t = TimeUntil(5, [&] { return car.direction == 1; });
    EXPECT_GT(t, 0);
    Drive(2);
    EXPECT_GT(car.ForwardSpeed(), 1);
}

// What the controller makes of the pedals in each direction.
TEST_F(VehicleDrive, InputsForDirection) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    struct Case {
        int direction;
        float throttle, brake;
        float expectThrottle, expectBrake;
    } cases[] = {
        {1, 0.7f, 0.2f, 0.7f, 0.2f}, {1, 0, 1, 0, 1},  {-1, 0.7f, 0.2f, 0.2f, 0.7f}, {-1, 0, 1, 1, 0},
        {0, 0.7f, 0.4f, 0, 0.4f},    {1, 2, -1, 1, 0},  // out of range clamps
    };
    for (const Case& c : cases) {
        car.direction = c.direction;
        car.throttleInput = c.throttle;
        car.brakeInput = c.brake;
        EXPECT_FLOAT_EQ(car.ThrottleForDirection(), c.expectThrottle) << c.direction << " " << c.throttle;
        EXPECT_FLOAT_EQ(car.BrakeInputForDirection(), c.expectBrake) << c.direction << " " << c.brake;
    }
}

// Steering right turns right; the wheels report their state.
TEST_F(VehicleDrive, SteersAndReportsWheels) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    Drive(0.5f);
    for (VehicleWheel* w : car.Wheels()) EXPECT_TRUE(w->grounded);
    car.throttleInput = 0.6f;
    car.steerInput = 1;
    Drive(3);
    EXPECT_GT(car.Xform().Position().x, 1);
    EXPECT_GT(car.Xform().Forward().x, 0.3f);
    EXPECT_GT(car.steerAngle, 5);
    EXPECT_GT(car.Wheels()[2]->rpm, 10);
}

// From a run-up the car climbs a 15 degree ramp onto a deck 1.6 m up and stops there.
TEST_F(VehicleDrive, ClimbsRampOntoDeck) {
    Ground();
    const float angle = 15, height = 1.6f;
    const float len = height / std::sin(angle * math::kDeg2Rad);  // along the slope
    const float run = height / std::tan(angle * math::kDeg2Rad);  // along the ground
    SceneObject& ramp = Box("Ramp", Vec3(0), Vec3(3, 0.2f, len));
    ramp.Xform().SetRotation(math::Euler(-angle, 0, 0));
    // Slope from z = 10 up to z = 10 + run, top surface from y = 0 to y = height.
    Vec3 up = ramp.Xform().Up();
    ramp.Xform().SetPosition(Vec3(0, height / 2, 10 + run / 2) - up * 0.1f);
    Box("Deck", Vec3(0, height - 0.5f, 10 + run + 6), Vec3(3, 1, 12));
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    Drive(0.5f);
    car.throttleInput = 0.7f;
    float t = TimeUntil(20, [&] { return car.Xform().Position().z > 10 + run + 3; });
    ASSERT_GT(t, 0) << "never reached the deck; z " << car.Xform().Position().z;
    car.throttleInput = 0;
    car.brakeInput = 1;
    TimeUntil(4, [&] { return car.ForwardSpeed() < 0.3f; });
    car.brakeInput = 0;
    Drive(1);
    EXPECT_NEAR(car.Xform().Position().y, height, 0.2f);
    EXPECT_LT(car.Xform().Position().z, 10 + run + 12);
    EXPECT_GT(car.Xform().Up().y, 0.95f);
}

// Half throttle from a standstill on a 15 degree slope: with the slipping clutch the engine runs up
// to its launch speed and pulls the car up; with the engine tied to the wheels (no launch speed)
// it sits at idle, short of torque, and the car does not get up the slope.
TEST_F(VehicleDrive, HillStartAtHalfThrottle) {
    Ground();
    const float angle = 15;
    SceneObject& slope = Box("Slope", Vec3(0), Vec3(20, 0.2f, 40));
    slope.Xform().SetRotation(math::Euler(-angle, 0, 0));
    slope.Xform().SetPosition(Vec3(0, 20 * std::sin(angle * math::kDeg2Rad) - 0.1f, 0));
    for (float launch : {3000.f, 0.f}) {
        SCOPED_TRACE("launchRPM " + std::to_string(launch));
        VehicleController& car = Car("Car" + std::to_string(int(launch)), Vec3(0, 5.6f, 0));
        car.Xform().SetRotation(math::Euler(-angle, 0, 0));
        car.externalController = true;
        car.launchRPM = launch;
        car.launchTorqueRatio = 1.8f;
        car.handbrakeInput = 1;  // the pedal held at a standstill would engage reverse
        Drive(1.5f);
        car.handbrakeInput = 0;
        car.throttleInput = 0.5f;
        const float z0 = car.Xform().Position().z;
        Drive(4);
        if (launch > 0) {
            EXPECT_GT(car.Xform().Position().z, z0 + 3);
        } else {
            EXPECT_LT(car.Xform().Position().z, z0 + 1);
        }
        S().Destroy(car.Object());
        Drive(0.1f);
    }
}

// Upside down and slow: set upright after flipResetTime; not with the recovery off.
TEST_F(VehicleDrive, FlipRecovery) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 1.5f, 0));
    car.Xform().SetRotation(math::Euler(0, 30, 180));
    car.externalController = true;
    Drive(2);
    EXPECT_LT(car.Xform().Up().y, -0.9f);
    EXPECT_GT(car.flipTimer, 0.5f);
    Drive(2);
    Drive(1.5f);
    EXPECT_GT(car.Xform().Up().y, 0.95f);
    EXPECT_NEAR(car.Xform().EulerAngles().y, 30, 3);  // heading kept

    car.useFlipRecovery = false;
    car.Xform().SetPositionAndRotation(Vec3(0, 1.5f, 0), math::Euler(0, 0, 180));
    Drive(6);
    EXPECT_LT(car.Xform().Up().y, -0.9f);
}

// The boat floats on the water plane, goes ahead on the throttle and turns with the rudder.
TEST_F(VehicleDrive, BoatFloatsAndSteers) {
    SceneObject& ship = S().CreateObject("RealShip");
    ship.Xform().SetPosition(Vec3(0, 3, 0));
    auto& rb = ship.AddComponent<RigidBody>();
    rb.mass = 200000;
    ship.AddComponent<BoxCollider>().SetSize(Vec3(8, 4, 30));
    auto& vc = ship.AddComponent<VehicleController>();
    vc.floating = true;
    vc.waterLevel = 1;
    vc.hullLength = 30;
    vc.hullWidth = 8;
    vc.maxSpeed = 40;
    vc.externalController = true;
    Drive(15);
    EXPECT_NEAR(ship.Xform().Position().y, 1, 0.1f);
    EXPECT_GT(ship.Xform().Up().y, 0.99f);
    vc.throttleInput = 1;
    Drive(20);
    EXPECT_GT(vc.ForwardSpeed() * 3.6f, 15);
    EXPECT_LT(vc.ForwardSpeed() * 3.6f, 45);
    float z = ship.Xform().Position().z;
    EXPECT_GT(z, 30);
    vc.steerInput = 1;
    Drive(10);
    EXPECT_GT(ship.Xform().Forward().x, 0.2f);
    EXPECT_NEAR(ship.Xform().Position().y, 1, 0.3f);
}

// A stage hands a car over: deactivated, moved, activated again; it drives from its new spot.
// Garbage pedal values count as released; a lost wheel is dropped from the rig.
TEST_F(VehicleDrive, ReactivatedAndMovedDrivesOn) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    car.externalController = true;
    car.throttleInput = 1;
    Drive(2);
    car.Object().SetActive(false);
    Drive(0.5f);
    car.Object().SetActive(true);
    car.Xform().SetPosition(Vec3(50, 0.1f, 50));
    car.Xform().SetRotation(math::Euler(0, 90, 0));
    car.Body()->SetVelocity(Vec3(0));
    Drive(3);
    EXPECT_GT(car.Xform().Position().x, 55);
    EXPECT_NEAR(car.Xform().Position().z, 50, 1);
    car.throttleInput = NAN;
    car.steerInput = INFINITY;
    Drive(1);
    EXPECT_TRUE(std::isfinite(car.Xform().Position().x));
    EXPECT_EQ(car.throttleInput, 0);
    // Losing a wheel (its object destroyed) rebuilds the vehicle on the three left.
    S().Destroy(car.Wheels()[0]->Object());
    Drive(0.5f);
    EXPECT_EQ(car.Wheels().size(), 3u);
    S().Destroy(car.Object());
    Drive(0.5f);
}

}  // namespace ah::test

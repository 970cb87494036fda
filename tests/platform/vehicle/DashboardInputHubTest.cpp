/*
 * Tests how driving input from several sources is merged and handed to one current vehicle. Values
 * fed in stay in force until they are replaced, and a physics step carries the merged result to
 * the car. The hub and the input state are static, so the fixture resets Input around each test.
 */
#include "VehicleFixture.h"
#include "platform/input/Input.h"

namespace ah::test {

class InputHub : public VehicleFixture {
  protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        VehicleFixture::TearDown();
    }
};

// Input reaches the current vehicle only; switching hands it over at once.
TEST_F(InputHub, RoutesToTheCurrentVehicle) {
    Ground();
    VehicleController& a = Car("A", Vec3(0, 0.1f, 0));
    VehicleController& b = Car("B", Vec3(10, 0.1f, 0));
    DashboardInputHub::SetCurrentVehicle(&a);
    DashboardInputHub::Feed(InputSource::OnScreen, {1, 0, -0.5f, 0});
    Drive(2);
    EXPECT_EQ(a.throttleInput, 1);
    EXPECT_EQ(a.steerInput, -0.5f);
    EXPECT_EQ(b.throttleInput, 0);
    EXPECT_GT(a.ForwardSpeed(), 1);
    EXPECT_LT(std::fabs(b.ForwardSpeed()), 0.05f);
    // Nothing is fed again: the throttle given earlier still holds, so one step must zero A and
    // pass 1 to B.
    DashboardInputHub::SetCurrentVehicle(&b);
    Steps(1);
    EXPECT_EQ(a.throttleInput, 0);
    EXPECT_EQ(b.throttleInput, 1);
    // After the current vehicle is destroyed and a step has run, the hub must return null instead
    // of a dangling pointer.
    S().Destroy(b.Object());
    Steps(1);
    EXPECT_EQ(DashboardInputHub::CurrentVehicle(), nullptr);
}

// Sources combine: the strongest pedal, the largest steering deflection; bad values are clamped.
TEST_F(InputHub, CombinesSources) {
    // The fields run throttle, brake, steer, handbrake. In the first row throttle is max(0.3, 1) =
    // 1, and steer is -0.6 because its size beats 0.2, sign kept. NaN counts as 0.
    struct Case {
        DriveInput onScreen, keyboard;
        VehicleFeed harness;
        DriveInput expect;
    } cases[] = {
        {{0.3f, 0, 0.2f, 0}, {1, 0, -0.6f, 0}, {}, {1, 0, -0.6f, 0}},
        {{0, 0.5f, 0.9f, 1}, {0, 1, -0.6f, 0}, {}, {0, 1, 0.9f, 1}},
        {{2, -1, 5, 0}, {}, {}, {1, 0, 1, 0}},
        {{NAN, 0, NAN, 0}, {}, {}, {0, 0, 0, 0}},
        {{0.2f, 0, 0, 0}, {}, {0.8f, 0, -1, 0}, {0.8f, 0, -1, 0}},
    };
    for (const Case& c : cases) {
        // All three sources are fed in each case, empty ones included, so that nothing carries
        // over from the case before.
        DashboardInputHub::Feed(InputSource::OnScreen, c.onScreen);
        DashboardInputHub::Feed(InputSource::Keyboard, c.keyboard);
        Input::FeedVehicle(c.harness);
        DriveInput got = DashboardInputHub::Combined();
        EXPECT_FLOAT_EQ(got.throttle, c.expect.throttle);
        EXPECT_FLOAT_EQ(got.brake, c.expect.brake);
        EXPECT_FLOAT_EQ(got.steer, c.expect.steer);
        EXPECT_FLOAT_EQ(got.handbrake, c.expect.handbrake);
    }
}

// Keys and the gamepad drive the current vehicle through the hub.
TEST_F(InputHub, KeyboardAndGamepad) {
    Ground();
    VehicleController& car = Car("Car", Vec3(0, 0.1f, 0));
    DashboardInputHub::SetCurrentVehicle(&car);
    Input::SetKey("w", true);
    Input::SetKey("left", true);
    Input::BeginFrame();
    Steps(1);
    EXPECT_EQ(car.throttleInput, 1);
    EXPECT_EQ(car.steerInput, -1);
    // The keys must be released first, or the throttle of 1 would hide what the pad does.
    Input::SetKey("w", false);
    Input::SetKey("left", false);
    Input::SetPadConnected(true);
    Input::SetPadAxis(PadAxis::TriggerLeft, 0.5f);
    Input::SetPadAxis(PadAxis::LeftX, 0.05f);  // inside the dead zone
    Input::BeginFrame();
    Steps(1);
    EXPECT_EQ(car.throttleInput, 0);
    EXPECT_FLOAT_EQ(car.brakeInput, 0.5f);
    EXPECT_EQ(car.steerInput, 0);
    // A vehicle that may not be controlled ignores all of it.
    car.canControl = false;
    // The trigger is still at 0.5, so the zero brake comes from canControl alone.
    Steps(1);
    EXPECT_EQ(car.brakeInput, 0);
}

}  // namespace ah::test

// A driven vehicle's voices as the kit plays them: the engine note follows revs and load, tyres
// squeal in a slide, air brakes vent on release, impacts scale with the blow, and vehicles
// nobody drives stay quiet.
#include "VehicleFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleSoundMap.h"
#include "platform/vehicle/VehicleSounds.h"

namespace ah::test {
namespace {

std::shared_ptr<AudioClip> Clip() {
    auto c = std::make_shared<AudioClip>();
    c->path = "audio/test.wav";
    return c;  // length unknown: loops and one-shots play until stopped
}

class VehicleSoundsTest : public VehicleFixture {
  protected:
    // One clip fills four slots, which is enough because the tests tell voices apart by
    // VehicleSound, not by clip. Only a truck gets an air brake clip. The vehicle starts under
    // external control, so a test can write its inputs directly; clear the flag to let the hub
    // decide who is driven.
    VehicleController& Driven(const std::string& name, Vec3 pos, bool truck = false) {
        VehicleController& v = Car(name, pos, truck);
        v.engineClip = v.skidClip = v.crashClip = v.engineStartClip = Clip();
        if (truck) v.airBrakeClip = Clip();
        v.externalController = true;
        return v;
    }
    // Dereferences without a check, so the voice must already exist; the engine test drives
    // briefly first.
    static AudioSource& Src(VehicleController& v, VehicleSound s) { return *v.Sounds()->Source(s); }
};

TEST_F(VehicleSoundsTest, TheEngineNoteRisesWithTheRevsAndDullsWhenTheThrottleLifts) {
    Ground();
    VehicleController& car = Driven("Car", Vec3(0, 0.1f, 0));
    car.throttleInput = 1;
    Drive(0.1f);
    AudioSource& engine = Src(car, VehicleSound::Engine);
    ASSERT_TRUE(engine.IsPlaying());
    EXPECT_TRUE(engine.spatial);  // heard from where the car is
    // Revs and pitch are taken at the same moment as a baseline. Comparing ratios cancels the
    // clip's own speed: going from 1500 to 3000 rpm has to double the pitch, whatever the clip was
    // recorded at.
    float lowRevs = car.engineRPM, lowPitch = engine.pitch;
    // Waits out any gear change, so the revs are not read in the middle of a shift. A negative
    // result means the time ran out.
    ASSERT_GE(TimeUntil(30, [&] { return car.engineRPM > lowRevs + 1500 && !car.changingGear; }), 0);
    Drive(0.02f);  // the sound step of the frame that saw the revs
    EXPECT_NEAR(engine.pitch / lowPitch, car.engineRPM / lowRevs, 0.1f);  // pitch proportional to revs
    float pulling = engine.brightness;
    car.throttleInput = 0;
    Drive(0.1f);
    EXPECT_LT(engine.brightness, pulling - 0.3f);
    // With the throttle at 0 the load is 0, so the brightness must match the curve exactly at the
    // current revs.
    EXPECT_EQ(
        engine.brightness,
        EngineNoteFor(car.engineRPM, car.engineClipRPM, car.minEngineRPM, car.maxEngineRPM, 0).brightness);
}

TEST_F(VehicleSoundsTest, OnlyTheDrivenVehicleIsHeardAndTakingOneOverStartsItsEngine) {
    Ground();
    VehicleController& parked = Driven("Parked", Vec3(0, 0.1f, 0));
    // Undoes the setting made by Driven, so that being the hub's current vehicle is what makes a
    // car count as driven.
    parked.externalController = false;
    VehicleController& other = Driven("Other", Vec3(10, 0.1f, 0));
    other.externalController = false;
    DashboardInputHub::SetCurrentVehicle(&other);
    Drive(0.5f);
    EXPECT_FALSE(parked.Sounds()->IsPlaying(VehicleSound::Engine));
    EXPECT_EQ(parked.Sounds()->StartCount(VehicleSound::EngineStart), 0);
    EXPECT_TRUE(other.Sounds()->IsPlaying(VehicleSound::Engine));
    EXPECT_EQ(other.Sounds()->StartCount(VehicleSound::EngineStart), 1);

    DashboardInputHub::SetCurrentVehicle(&parked);  // the player gets into the parked car
    Drive(0.1f);
    EXPECT_TRUE(parked.Sounds()->IsPlaying(VehicleSound::Engine));
    EXPECT_EQ(parked.Sounds()->StartCount(VehicleSound::EngineStart), 1);
    EXPECT_FALSE(other.Sounds()->IsPlaying(VehicleSound::Engine));
}

TEST_F(VehicleSoundsTest, TyresSquealInAHandbrakeTurnAndNotWhenCruising) {
    Ground();
    VehicleController& car = Driven("Car", Vec3(0, 0.1f, 0));
    // Holds the speed near 45 without braking: half throttle below it, a light 0.2 above it.
    auto cruise = [&] { car.throttleInput = car.speed < 45 ? 0.5f : 0.2f; };
    ASSERT_GE(TimeUntil(30,
                        [&] {
                            cruise();
                            return car.speed > 45;
                        }),
              0);
    // The loudest squeal so far. It stays 0 if the voice never plays, and the cruise must leave it
    // at 0 for the handbrake part to start from silence.
    float loudest = 0;
    auto listen = [&] {
        VehicleSounds& s = *car.Sounds();
        // Volume counts only while the voice plays, so a value left on a stopped voice cannot pass
        // for a squeal.
        if (s.IsPlaying(VehicleSound::Skid)) loudest = std::max(loudest, s.Volume(VehicleSound::Skid));
    };
    Drive(2, [&] { cruise(), listen(); });
    EXPECT_EQ(loudest, 0);
    car.throttleInput = 0;
    car.steerInput = 1;
    car.handbrakeInput = 1;
    Drive(1.5f, listen);
    EXPECT_TRUE(car.Sounds()->StartCount(VehicleSound::Skid) > 0);
    EXPECT_GT(loudest, 0.5f);
    // At rest the tyres are quiet again.
    car.handbrakeInput = 0;
    car.steerInput = 0;
    car.brakeInput = 0.8f;
    ASSERT_GE(TimeUntil(20, [&] { return car.speed < 1; }), 0);
    Drive(0.1f);
    EXPECT_FALSE(car.Sounds()->IsPlaying(VehicleSound::Skid));
}

TEST_F(VehicleSoundsTest, AirBrakesVentWhenAHeldBrakeIsLetOffAtSpeed) {
    Ground();
    VehicleController& truck = Driven("Truck", Vec3(0, 0.1f, 0), true);
    VehicleController& car = Driven("Car", Vec3(20, 0.1f, 0));  // no air brakes
    auto vents = [](VehicleController& v) { return v.Sounds()->StartCount(VehicleSound::AirBrake); };
    // Runs both vehicles up past 25, holds the brake for the given time, then lets go and allows
    // 0.1 s for a vent to start.
    auto brake = [&](float seconds) {
        for (VehicleController* v : {&truck, &car}) v->throttleInput = 1;
        ASSERT_GE(TimeUntil(40, [&] { return truck.speed > 25 && car.speed > 25; }), 0);
        for (VehicleController* v : {&truck, &car}) v->throttleInput = 0, v->brakeInput = 0.6f;
        Drive(seconds);
        for (VehicleController* v : {&truck, &car}) v->brakeInput = 0;
        Drive(0.1f);
    };
    brake(0.1f);
    EXPECT_EQ(vents(truck), 0);  // a dab vents nothing
    brake(0.8f);
    // Start counts add up over the whole test, so 1 here means the long hold vented once and the
    // dab before it not at all.
    EXPECT_EQ(vents(truck), 1);
    EXPECT_EQ(vents(car), 0);
}

TEST_F(VehicleSoundsTest, AHarderCrashSoundsLouder) {
    Ground();
    float volume[2] = {};
    for (int fast : {0, 1}) {
        SCOPED_TRACE(fast ? "fast" : "slow");
        // Lanes are 40 apart and the walls 10 wide, so the second car passes clear of the first
        // wall. Its own wall stands at 90 instead of 12 to leave room to reach 45 km/h.
        float x = fast * 40.f;
        Box("Wall" + std::to_string(fast), Vec3(x, 1, fast ? 90.f : 12.f), Vec3(10, 2, 1));
        VehicleController& car = Driven("Car" + std::to_string(fast), Vec3(x, 0.1f, 0));
        float target = fast ? 45.f : 10.f;  // km/h at the wall
        ASSERT_GE(TimeUntil(40,
                            [&] {
                                car.throttleInput = car.speed < target ? 1.f : 0.f;
                                // Stops at the first crash sound, so the volume read below belongs
                                // to that first blow and not to a later scrape.
                                return car.Sounds()->StartCount(VehicleSound::Crash) > 0;
                            }),
                  0);
        volume[fast] = car.Sounds()->Volume(VehicleSound::Crash);
    }
    EXPECT_GT(volume[1], volume[0] + 0.2f);
}

}  // namespace
}  // namespace ah::test
